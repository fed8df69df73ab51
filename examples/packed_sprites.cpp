// Teaches: transparency (pixel value 0 of a transparent image is not drawn),
// packing a sprite into RunPacked8 runs, how much smaller it gets, and that a
// packed sprite draws exactly the pixels of the plain one, also when clipped.
#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/graphics.h"

using namespace graphics;

constexpr int16_t spriteWidth = 64;
constexpr int16_t spriteHeight = 48;

// A striped background, so that holes in the sprites show.
static void drawBackground(Canvas& canvas) {
    for (int y = 0; y < canvas.raster.height; ++y) {
        canvas.setColorIndex(uint8_t(y / 4 % 2 ? 20 : 30));
        canvas.hLine(y, 0, canvas.raster.width);
    }
}

int main() {
    // A ring: most of the rectangle is value 0, which packs into a few runs.
    std::vector<uint8_t> plainPixels(spriteWidth * spriteHeight, 0);
    for (int y = 0; y < spriteHeight; ++y) {
        for (int x = 0; x < spriteWidth; ++x) {
            const int dx = 2 * x - spriteWidth + 1;
            const int dy = 2 * (2 * y - spriteHeight + 1) * spriteWidth / spriteHeight / 2;
            const int r2 = dx * dx + dy * dy;
            if (r2 > 900 && r2 < 3600) plainPixels[y * spriteWidth + x] = uint8_t(200 + y / 6);
        }
    }
    RasterInfo plain(plainPixels.data(), PixelFormat::Indexed8, 1, spriteWidth, spriteHeight);

    // Zero splitting keeps every 0 in a run (a lone 0 is a run of one), so the
    // transparent value is skipped by the run, without looking at its pixels.
    std::vector<uint8_t> packedBytes(plain.size);
    RunPacker packer(packedBytes.data(), plain.size, spriteWidth, true);
    const int32_t packedSize = packer.pack(plain);
    if (packedSize == 0) {
        std::fprintf(stderr, "the packed sprite would not be smaller\n");
        return 1;
    }
    RasterInfo packed;
    packed.pixels = packedBytes.data();
    packed.format = PixelFormat::RunPacked8;
    packed.transparent = 1;
    packed.width = spriteWidth;
    packed.height = spriteHeight;
    packed.pitch = spriteWidth;
    packed.size = packedSize;  // for packed images, the length of the data
    std::printf("plain sprite %d bytes, packed %d bytes (%d%%)\n", plain.size, packedSize,
                packedSize * 100 / plain.size);

    // Two canvases: one gets the plain sprite, one the packed, at the same
    // places; the second place hangs over the edge.
    Palette palette;
    for (int i = 0; i < 256; ++i) palette.colours[i] = ColourTriple{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    palette.setColours(palette.colours, 0, 256);
    RasterInfo left(nullptr, PixelFormat::Indexed8, 0, 160, 64);
    RasterInfo right(nullptr, PixelFormat::Indexed8, 0, 160, 64);
    left.palette = right.palette = &palette;
    Canvas* a = createCanvas(left);
    Canvas* b = createCanvas(right);
    if (left.pixels == nullptr || right.pixels == nullptr || a == nullptr || b == nullptr) return 1;
    drawBackground(*a);
    drawBackground(*b);
    // A packed sprite wholly on the canvas is drawn by the fastest path, one
    // partly off it pixel by pixel; both leave every 0 of a transparent
    // sprite unchanged, so they draw what the plain sprite draws.
    a->drawImage(plain, 8, 8);
    b->drawImage(packed, 8, 8);
    a->drawImageClipped(plain, 120, 30);
    b->drawImageClipped(packed, 120, 30);

    const bool same = std::memcmp(left.pixels, right.pixels, static_cast<size_t>(left.size)) == 0;
    std::printf("plain and packed drawings are %s\n", same ? "identical" : "DIFFERENT");
    const ErrorCode saved = saveImageFile("packed_sprites.png", right);
    if (saved == ErrorCode::Ok)
        std::printf("saved packed_sprites.png\n");
    else
        std::printf("could not save packed_sprites.png: %s\n", errorMessage(saved));

    delete a;
    delete b;
    RasterInfo::freePixels(left.pixels);
    RasterInfo::freePixels(right.pixels);
    return same && saved == ErrorCode::Ok ? 0 : 1;
}
