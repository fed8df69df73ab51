// sample_picture <file>: a 320 x 200 test card drawn with the library's own
// canvas and saved with its own writer: a rainbow palette, every colour as a
// swatch, and a frame.
#include <cmath>
#include <cstdio>

#include "graphics/graphics.h"

namespace {

using graphics::ColourTriple;
using graphics::Rect;

// Hue h in 0..1 at full saturation, scaled by brightness v.
ColourTriple rainbow(double h, double v) {
    const double r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    auto level = [v](double c) { return static_cast<uint8_t>(std::lround(255 * v * std::fmin(std::fmax(c, 0), 1))); };
    return ColourTriple{.blue = level(b), .green = level(g), .red = level(r)};
}

// Entries 0-15 grey, then fifteen bands of sixteen hues from dark to bright.
void fillPalette(graphics::Palette& palette) {
    ColourTriple colours[256];
    for (int i = 0; i < 16; ++i) colours[i] = ColourTriple{uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)};
    for (int i = 16; i < 256; ++i) colours[i] = rainbow((i % 16) / 16.0, (i / 16) / 15.0);
    palette.setColours(colours, 0, 256);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_picture <file.pcx>\n");
        return 2;
    }
    graphics::RasterInfo picture(nullptr, graphics::PixelFormat::Indexed8, 0, 320, 200);
    graphics::Palette palette;
    graphics::Canvas* canvas = picture.pixels != nullptr ? graphics::createCanvas(picture) : nullptr;
    if (canvas == nullptr) {
        std::fprintf(stderr, "sample_picture: %s\n", graphics::errorMessage(graphics::ErrorCode::OutOfMemory));
        graphics::RasterInfo::freePixels(picture.pixels);
        return 1;
    }
    fillPalette(palette);
    picture.palette = &palette;

    canvas->setColorIndex(0);
    canvas->fillRect(Rect{0, 0, 320, 200});
    // Every colour as a 16 x 10 swatch in a 16 x 16 grid, centred.
    for (int i = 0; i < 256; ++i) {
        const auto left = static_cast<int16_t>(32 + 16 * (i % 16));
        const auto top = static_cast<int16_t>(20 + 10 * (i / 16));
        canvas->setColorIndex(static_cast<uint8_t>(i));
        canvas->fillRect(Rect{left, top, static_cast<int16_t>(left + 15), static_cast<int16_t>(top + 9)});
    }
    canvas->setColorIndex(15);
    canvas->frameRect(Rect{28, 16, 292, 184});
    canvas->frameRect(Rect{0, 0, 320, 200});
    delete canvas;

    const graphics::ErrorCode result = graphics::saveImageFile(argv[1], picture);
    graphics::RasterInfo::freePixels(picture.pixels);
    if (result != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "sample_picture: %s: %s\n", argv[1], graphics::errorMessage(result));
        return 1;
    }
    return 0;
}
