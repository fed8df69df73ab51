// Teaches: what a game draws besides pictures. Text in any colour with a
// built-in font, circles, ellipses, arcs, triangles and rounded rectangles, a
// flood fill, and a sprite drawn flipped and turned about its hot spot.
#include <cstdio>

#include "graphics/graphics.h"

using namespace graphics;

// Palette entries this picture uses.
enum : uint8_t { Black = 0, Navy = 1, Red = 2, Yellow = 3, Green = 4, Sky = 5, Grey = 6, White = 255 };

int main() {
    Palette palette;
    palette.colours[Black] = ColourTriple{0, 0, 0};  // blue, green, red
    palette.colours[Navy] = ColourTriple{90, 30, 20};
    palette.colours[Red] = ColourTriple{40, 40, 230};
    palette.colours[Yellow] = ColourTriple{40, 220, 250};
    palette.colours[Green] = ColourTriple{60, 190, 50};
    palette.colours[Sky] = ColourTriple{235, 180, 110};
    palette.colours[Grey] = ColourTriple{150, 150, 150};
    palette.colours[White] = ColourTriple{255, 255, 255};
    palette.setColours(palette.colours, 0, 256);

    RasterInfo picture(nullptr, PixelFormat::Indexed8, 0, 320, 200);
    picture.palette = &palette;
    Canvas* canvas = createCanvas(picture);
    if (picture.pixels == nullptr || canvas == nullptr) return 1;
    canvas->setColorIndex(Navy);
    canvas->fillRect(Rect{0, 0, picture.width, picture.height});

    // Built-in fonts need no sheet; the canvas's colour is the text's colour.
    ErrorCode error = ErrorCode::Ok;
    BitmapFont big(BuiltinFont::Fixed8x16, error);
    BitmapFont small(BuiltinFont::Proportional8x8, error);
    if (error != ErrorCode::Ok) return 1;
    canvas->setColorIndex(Yellow);
    drawTextColoredClipped(*canvas, "Shapes & text", big, 8, 4 + big.baseline);
    canvas->setColorIndex(Sky);
    // The fonts are Latin-1: one byte a character.
    drawTextColoredClipped(*canvas,
                           "in any colour: Gr\xfc\xdf"
                           "e, caf\xe9, \xbd \xd7 \xbe",
                           small, 8, 24 + small.baseline);

    // Shapes cover the pixels whose centres lie inside; outlines are their edge.
    canvas->setColorIndex(Red);
    fillCircleClipped(*canvas, 40, 70, 18);
    canvas->setColorIndex(White);
    drawCircleClipped(*canvas, 40, 70, 22);
    canvas->setColorIndex(Green);
    fillEllipseClipped(*canvas, 110, 70, 30, 12);
    canvas->setColorIndex(Yellow);
    fillArcClipped(*canvas, 180, 70, 20, toFixed(30), toFixed(330));  // a pie with its mouth open
    canvas->setColorIndex(White);
    drawArcClipped(*canvas, 180, 70, 24, toFixed(45), toFixed(135));
    canvas->setColorIndex(Sky);
    fillTriangleClipped(*canvas, 220, 90, 250, 48, 280, 90);
    canvas->setColorIndex(Grey);
    fillRoundedRectClipped(*canvas, Rect{8, 104, 120, 140}, 10);
    canvas->setColorIndex(Black);
    drawTextColoredClipped(*canvas, "rounded", big, 32, 114 + big.baseline);

    // Flood fill: a closed outline in white, filled up to it in green.
    canvas->setColorIndex(White);
    drawEllipseClipped(*canvas, 170, 122, 36, 16);
    canvas->setColorIndex(White);
    drawTriangleClipped(*canvas, 160, 112, 200, 132, 140, 132);
    canvas->setColorIndex(Green);
    const ErrorCode filled = floodFillToBorderClipped(*canvas, 180, 120, White);

    // A sprite with its hot spot in the middle: an arrow pointing right.
    uint8_t arrow[16 * 16] = {};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool shaft = x < 9 && y >= 6 && y < 10;
            const bool head = x >= 9 && (x - 9) <= 7 - (y < 8 ? 7 - y : y - 8);
            if (shaft || head) arrow[y * 16 + x] = x < 9 ? Yellow : Red;
        }
    }
    RasterImage sprite(arrow, PixelFormat::Indexed8, 1, 16, 16);
    sprite.hotX = 8;
    sprite.hotY = 8;
    // Facing left without a second drawing; then a spin, one frame every 45 degrees.
    drawImageFlippedClipped(*canvas, sprite, 236, 106, Flip::Horizontal);
    canvas->drawImageClipped(sprite, 264, 106);
    for (int frame = 0; frame < 8; ++frame) {
        drawImageRotatedClipped(*canvas, sprite, 24 + frame * 36, 176, toFixed(45 * frame), 256 + frame * 32);
    }
    delete canvas;

    const ErrorCode saved = saveImageFile("shapes_and_text.png", picture);
    if (saved == ErrorCode::Ok)
        std::printf("saved shapes_and_text.png\n");
    else
        std::printf("could not save shapes_and_text.png: %s\n", errorMessage(saved));
    RasterInfo::freePixels(picture.pixels);
    return saved == ErrorCode::Ok && filled == ErrorCode::Ok ? 0 : 1;
}
