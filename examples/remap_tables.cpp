// Teaches: remap tables, the 8-bit way to do translucency. A table maps every
// pixel value to another one of the same palette; built once, it costs one
// lookup per pixel. Shown here: a shadow (a blend set over what lies beneath),
// a tint (a sprite drawn through a table) and a fade (a rectangle remapped in place).
#include <cstdio>
#include <cstdlib>

#include "graphics/graphics.h"

using namespace graphics;

int main() {
    // A 6 x 6 x 6 colour cube and 40 greys, so that blends find close colours.
    Palette palette;
    for (int i = 0; i < 216; ++i)
        palette.colours[i] = ColourTriple{uint8_t(i % 6 * 51), uint8_t(i / 6 % 6 * 51), uint8_t(i / 36 * 51)};
    for (int i = 216; i < 256; ++i)
        palette.colours[i] = ColourTriple{uint8_t((i - 216) * 6.5), uint8_t((i - 216) * 6.5), uint8_t((i - 216) * 6.5)};
    palette.setColours(palette.colours, 0, 256);

    RasterInfo picture(nullptr, PixelFormat::Indexed8, 0, 240, 100);
    picture.palette = &palette;
    Canvas* canvas = createCanvas(picture);
    if (picture.pixels == nullptr || canvas == nullptr) return 1;
    for (int x = 0; x < picture.width; ++x) {  // a field of colour stripes
        canvas->setColorIndex(uint8_t(x / 8 * 7 % 216));
        canvas->vLine(x, 0, picture.height);
    }

    // A star-ish shape used as shadow and as sprite: 1 inside, 0 outside.
    uint8_t shape[40 * 40] = {};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (std::abs(x - 20) + std::abs(y - 20) < 14 || (std::abs(x - 20) < 4) || (std::abs(y - 20) < 4))
                shape[y * 40 + x] = 1;
    RasterInfo shadow(shape, PixelFormat::Indexed8, 1, 40, 40);

    // Shadow: drawing through a blend set replaces target pixel t under source
    // pixel s with tables[s][t]. Source value 1 gets "halfway to black".
    ColorRemapSet darken;
    if (!darken.ensureOwnTable(1)) return 1;
    makeBlendTable(darken.ownTable(1), palette, ColourTriple{0, 0, 0}, 128);
    const uint8_t before = canvas->getPixelIndex(30, 30);
    canvas->drawImageBlended(shadow, 10, 10, darken);
    const uint8_t after = canvas->getPixelIndex(30, 30);
    std::printf("shadow: pixel %d (red %d) became %d (red %d)\n", before, palette.colours[before].red, after,
                palette.colours[after].red);

    // Tint: a sprite drawn through a table; here every colour of the sprite
    // becomes red at that colour's brightness.
    uint8_t spritePixels[40 * 40];
    for (int i = 0; i < 40 * 40; ++i) spritePixels[i] = shape[i] ? uint8_t(216 + i % 40) : 0;
    RasterInfo sprite(spritePixels, PixelFormat::Indexed8, 1, 40, 40);
    uint8_t tint[256];
    makeTintTable(tint, palette, ColourTriple{0, 0, 255});
    canvas->drawImage(sprite, 70, 10);
    canvas->drawImageRemapped(sprite, 120, 10, tint);

    // Fade: four bands remapped towards black by a quarter more each.
    for (int band = 0; band < 4; ++band) {
        uint8_t fade[256];
        makeBlendTable(fade, palette, ColourTriple{0, 0, 0}, 64 * (band + 1));
        canvas->remapRect(Rect{int16_t(band * 60), 60, int16_t(band * 60 + 60), 100}, fade);
    }
    std::printf("fade: the last band is entry %d, blue %d green %d red %d\n", canvas->getPixelIndex(230, 80),
                palette.colours[canvas->getPixelIndex(230, 80)].blue,
                palette.colours[canvas->getPixelIndex(230, 80)].green,
                palette.colours[canvas->getPixelIndex(230, 80)].red);

    delete canvas;
    const ErrorCode saved = saveImageFile("remap_tables.png", picture);
    if (saved == ErrorCode::Ok)
        std::printf("saved remap_tables.png\n");
    else
        std::printf("could not save remap_tables.png: %s\n", errorMessage(saved));
    RasterInfo::freePixels(picture.pixels);
    return saved == ErrorCode::Ok && after != before ? 0 : 1;
}
