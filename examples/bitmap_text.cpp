// Teaches: bitmap fonts. A font is a sheet picture with one framed cell per
// character; the frame colour marks the cells and a gap in the first frame's
// right edge marks the baseline. Text is then measured and drawn like images.
// The sheet here is drawn in code (digits 0-9 in 3 x 5 cells, scaled up three
// times); a real one comes from a file: BitmapFont(name, frameColour, firstChar, error).
#include <cstdio>

#include "graphics/graphics.h"

using namespace graphics;

// Rows of each digit, three bits a row, top row first.
constexpr uint16_t digitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int scale = 3;
constexpr int cellWidth = 4 * scale;  // the glyph and one column of spacing
constexpr int cellHeight = 5 * scale;
constexpr uint8_t frameColour = 255;
constexpr uint8_t ink = 200;

int main() {
    // Cells side by side, each inside a one-pixel frame, one blank column apart.
    const int16_t sheetWidth = 10 * (cellWidth + 3) + 1;
    const int16_t sheetHeight = cellHeight + 4;
    RasterInfo sheet(nullptr, PixelFormat::Indexed8, 0, sheetWidth, sheetHeight);
    if (sheet.pixels == nullptr) return 1;
    Canvas* sheetCanvas = createCanvas(sheet);
    sheetCanvas->setColorIndex(0);
    sheetCanvas->fillRect(Rect{0, 0, sheetWidth, sheetHeight});
    for (int d = 0; d < 10; ++d) {
        const int left = 1 + d * (cellWidth + 3);  // the frame's left column
        sheetCanvas->setColorIndex(frameColour);
        sheetCanvas->frameRect(Rect{int16_t(left), 1, int16_t(left + cellWidth + 2), int16_t(cellHeight + 3)});
        sheetCanvas->setColorIndex(ink);
        for (int row = 0; row < 5; ++row)
            for (int bit = 0; bit < 3; ++bit)
                if (digitRows[d][row] & (4 >> bit)) {
                    const int x = left + 1 + bit * scale;
                    const int y = 2 + row * scale;
                    sheetCanvas->fillRect(Rect{int16_t(x), int16_t(y), int16_t(x + scale), int16_t(y + scale)});
                }
    }
    // The baseline: a gap in the right edge of the first frame, level with the
    // glyphs' last row, so that text drawn at y has its last row on row y.
    sheetCanvas->putPixelIndex(cellWidth + 2, 1 + cellHeight, 0);
    delete sheetCanvas;

    BitmapFont font(sheet, frameColour, '0');
    RasterInfo::freePixels(sheet.pixels);  // the glyphs have their own copies
    std::printf("font: line height %d, baseline %d rows down, widest glyph %d\n", font.lineHeight, font.baseline,
                font.maxWidth);

    const char* text = "0123456789\n2026";
    int16_t width = 0;
    int16_t height = 0;
    font.measureText(text, width, height, 100);
    std::printf("\"0123456789\\n2026\" measures %d x %d\n", width, height);

    Palette palette;
    palette.colours[0] = ColourTriple{60, 20, 20};
    palette.colours[ink] = ColourTriple{80, 220, 255};
    palette.setColours(palette.colours, 0, 256);
    RasterInfo picture(nullptr, PixelFormat::Indexed8, 0, int16_t(width + 16), int16_t(height + 16));
    picture.palette = &palette;
    Canvas* canvas = createCanvas(picture);
    if (picture.pixels == nullptr || canvas == nullptr) return 1;
    canvas->setColorIndex(0);
    canvas->fillRect(Rect{0, 0, picture.width, picture.height});
    // (x, y) is on the baseline of the first line.
    canvas->drawTextClipped(text, font, 8, 8 + font.baseline);
    delete canvas;

    const ErrorCode saved = saveImageFile("bitmap_text.png", picture);
    if (saved == ErrorCode::Ok)
        std::printf("saved bitmap_text.png\n");
    else
        std::printf("could not save bitmap_text.png: %s\n", errorMessage(saved));
    RasterInfo::freePixels(picture.pixels);
    return saved == ErrorCode::Ok && width > 0 ? 0 : 1;
}
