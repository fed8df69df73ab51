// Coloured and remapped text against drawText of the same text: the same
// pixels, each in the chosen colour (or through the table), on every surface,
// clipped and not; measuring is unchanged.
#include "graphics/text/coloured_text.h"

#include <string>

#include <gtest/gtest.h>

#include "canvas/any_surface.h"
#include "graphics/text/bitmap_font.h"
#include "support/font_sheet.h"

namespace palette8_test {
namespace {

using graphics::BitmapFont;
using graphics::BuiltinFont;
using graphics::ErrorCode;
using graphics::Rect;

// Holds the free functions that draw coloured or remapped text against the canvas's own drawText.
// The first three tests draw the same text on two surfaces of one kind and size, then read both
// back with raw(), where a nonzero pixel of the reference marks ink. The coloured forms use the
// colour last set on the canvas, so it has to be set before the draw; the remapped forms take a
// table of 256 entries instead. The last test compares the measured box with the ink actually
// drawn.
constexpr int width = 120;
constexpr int height = 56;
// Three lines, a number the measuring test relies on. The last line consists of two codes above
// 127, which are negative where char is signed, so they must be looked up as unsigned values.
constexpr const char* text = "Hello, Wörld!\nÇa va? 0123\n\xff\xe9";

TEST(ColouredText, SetsTheGlyphPixelsDrawTextSetsInTheChosenColour) {
    for (BuiltinFont which : {BuiltinFont::Fixed8x8, BuiltinFont::Proportional8x16}) {
        ErrorCode error;
        const BitmapFont font(which, error);
        ASSERT_EQ(error, ErrorCode::Ok);
        for (SurfaceKind kind : allSurfaces) {
            for (Rect clip : {Rect{0, 0, width, height}, Rect{13, 9, 61, 30}}) {
                for (bool clipped : {true, false}) {
                    AnySurface own(kind, width, height), coloured(kind, width, height);
                    // The colour in the surface's own pixel form, so it can be compared with raw()
                    // directly on each kind of surface. It has to differ from 0, which stands for
                    // an untouched pixel below.
                    const uint32_t colour = coloured.rawOfIndex(77);
                    own.canvas->clip = coloured.canvas->clip = clip;
                    coloured.canvas->setColorRaw(colour);
                    // Start left of the raster and above the clip: both cut.
                    const int x = clipped ? -3 : 1;
                    // The unclipped forms need text that fits the raster: with the base line at
                    // font.baseline the first line starts on row 0, and three lines of 16 rows
                    // take 48 of the 56. At 5 the 8x16 font, with baseline 13, starts on row -8.
                    const int y = clipped ? 5 : font.baseline;
                    if (clipped) {
                        own.canvas->drawTextClipped(text, font, x, y);
                        graphics::drawTextColoredClipped(*coloured.canvas, text, font, x, y);
                    } else {
                        own.canvas->drawText(text, font, x, y);
                        graphics::drawTextColored(*coloured.canvas, text, font, x, y);
                    }
                    int inked = 0;
                    std::string wrong;
                    // Stops at the first differing pixel, so a failure gives one position and one
                    // picture instead of thousands of messages.
                    for (int py = 0; py < height && wrong.empty(); ++py) {
                        for (int px = 0; px < width; ++px) {
                            const bool set = own.raw(px, py) != 0;
                            inked += set;
                            if (coloured.raw(px, py) != (set ? colour : 0)) {
                                wrong = "(" + std::to_string(px) + ", " + std::to_string(py) + ")";
                                break;
                            }
                        }
                    }
                    EXPECT_EQ(wrong, "") << nameOf(kind) << (clipped ? " clipped" : "") << "\n" << coloured.picture();
                    // Two blank surfaces would match as well, so some ink is demanded.
                    EXPECT_GT(inked, 10);
                    EXPECT_TRUE(coloured.paddingIntact());
                }
            }
        }
    }
}

TEST(ColouredText, GlyphsOfEveryValueAndCellFontsAlike) {
    // A font cut from a sheet, whose glyphs hold several values: all become the colour.
    testing_support::FontSheet sheet({{5, 9}, {3, 9}, {6, 9}}, 7, 3);
    // The first code is '0', so the digits 0, 1 and 2 get the glyphs of width 5, 3 and 6.
    const BitmapFont font(sheet.sheet(), testing_support::fontFrameColour, '0');
    AnySurface own(SurfaceKind::Direct8, 30, 12), coloured(SurfaceKind::Direct8, 30, 12);
    own.canvas->drawText("0120", font, 2, 9);
    coloured.canvas->setColorIndex(5);
    // The same four digits drawn in three pieces, with the pen moved by hand: 2 + 5 = 7 for the
    // '1', then 7 + 3 = 10 for the "20".
    graphics::drawGlyphColored(*coloured.canvas, '0', font, 2, 9);
    graphics::drawGlyphColoredClipped(*coloured.canvas, '1', font, 7, 9);
    graphics::drawTextColored(*coloured.canvas, "20", font, 10, 9);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 30; ++x) ASSERT_EQ(coloured.raw(x, y), own.raw(x, y) != 0 ? 5u : 0u) << x << ", " << y;
    }
}

TEST(ColouredText, RemappedTextGoesThroughTheTable) {
    ErrorCode error;
    const BitmapFont font(BuiltinFont::Fixed8x16, error);
    ASSERT_EQ(error, ErrorCode::Ok);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    // The built-in glyphs are inked with 255, which the reversed table would turn into 0, the same
    // as an untouched pixel. 42 keeps the ink visible.
    table[255] = 42;
    for (bool clipped : {false, true}) {
        AnySurface own(SurfaceKind::Direct8, width, height), remapped(SurfaceKind::Direct8, width, height);
        own.canvas->clip = remapped.canvas->clip = Rect{4, 4, 50, 36};
        if (clipped) {
            own.canvas->drawTextClipped(text, font, 0, 10);
            graphics::drawTextRemappedClipped(*remapped.canvas, text, font, 0, 10, table);
        } else {
            own.canvas->drawText(text, font, 0, 13);
            graphics::drawTextRemapped(*remapped.canvas, text, font, 0, 13, table);
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t v = own.raw(x, y);
                // Where the reference is 0 the pixel must stay 0 and not become table[0], which is
                // 255: the transparent part of a glyph does not go through the table.
                ASSERT_EQ(remapped.raw(x, y), v != 0 ? table[v] : 0u) << x << ", " << y;
            }
        }
    }
}

TEST(ColouredText, MeasuredBoxHoldsEveryInkedPixel) {
    ErrorCode error;
    const BitmapFont font(BuiltinFont::Proportional8x8, error);
    int16_t w = 0, h = 0;
    font.measureText(text, w, h, 1000);
    AnySurface s(SurfaceKind::Direct8, width, height);
    s.canvas->setColorIndex(1);
    // Places the top left corner of the text at (0, 0), so pixel positions compare directly with
    // the measured size.
    graphics::drawTextColored(*s.canvas, text, font, 0, font.baseline);
    int right = 0, bottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (s.raw(x, y) != 0) {
                // One past the last inked column, the same way a width counts: ink in columns 0 ..
                // 9 gives 10.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    EXPECT_LE(right, w);
    EXPECT_LE(bottom, h);
    EXPECT_EQ(h, 3 * font.lineHeight);
    // Keeps the box from being far too wide: at most two blank columns may follow the last ink.
    EXPECT_GT(right, w - 3);
}

}  // namespace
}  // namespace palette8_test
