// The built-in fonts: metrics by the same rules as cut fonts, a glyph for
// every printable ASCII and Latin-1 code and none for the control codes
// between, no two letters alike, and a clean report when memory runs out.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/text/bitmap_font.h"
#include "support/failing_allocation.h"

namespace {

using graphics::BitmapFont;
using graphics::BuiltinFont;
using graphics::ErrorCode;
using graphics::RasterImage;

// Builds the four built-in fonts through the BitmapFont constructor that reports by error code,
// and checks what each one holds. The first test runs through the table of expected metrics and
// reads the glyph of all 256 codes pixel by pixel. The other two build a single font each, one to
// compare advances and one to see what is left after a failed allocation.
struct Expected {
    BuiltinFont which;
    int lineHeight;
    int baseline;
    bool proportional;
};

const Expected fonts[] = {{BuiltinFont::Fixed8x8, 8, 7, false},
                          {BuiltinFont::Fixed8x16, 16, 13, false},
                          {BuiltinFont::Proportional8x8, 8, 7, true},
                          {BuiltinFont::Proportional8x16, 16, 13, true}};

// Turns a glyph into a string that can serve as a map key. Rows are joined without a separator, so
// the width goes in front: otherwise a 2 by 8 and a 4 by 4 glyph could give the same 16 marks.
// Rows are stepped by pitch, which may exceed the width.
std::string bitsOf(const RasterImage& g) {
    std::string s = std::to_string(g.width) + ":";
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) s += g.pixels[y * g.pitch + x] != 0 ? '#' : '.';
    }
    return s;
}

TEST(BuiltinFont, CoversAsciiAndLatin1WithTheMetricsRules) {
    for (const Expected& e : fonts) {
        // Starts as a failure, so Ok can only come from the constructor having written it.
        ErrorCode error = ErrorCode::BadFormat;
        const BitmapFont font(e.which, error);
        ASSERT_EQ(error, ErrorCode::Ok);
        EXPECT_EQ(font.firstChar, 32);
        EXPECT_EQ(font.lineHeight, e.lineHeight);
        EXPECT_EQ(font.baseline, e.baseline);
        int widest = 0;
        std::map<std::string, int> seen;
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for (int code = 0; code < 256; ++code) {
            const RasterImage* g = font.glyphFor(static_cast<uint8_t>(code));
            // False for 0 .. 31 and 127 .. 159. The next check works both ways: a missing glyph
            // fails, and so does one too many.
            const bool printable = (code >= 32 && code <= 126) || code >= 160;
            ASSERT_EQ(g != nullptr, printable) << code;
            if (!g) continue;
            EXPECT_EQ(g->height, e.lineHeight) << code;
            EXPECT_TRUE(g->transparent);
            if (!e.proportional) {
                EXPECT_EQ(g->width, 8) << code;
            }
            if (code <= 126) widest = std::max<int>(widest, g->width);
            int ink = 0;
            for (int y = 0; y < g->height; ++y) {
                for (int x = 0; x < g->width; ++x) {
                    const uint8_t v = g->pixels[y * g->pitch + x];
                    ASSERT_TRUE(v == 0 || v == 255) << code;
                    ink += v != 0;
                }
            }
            // 160 is the no-break space, which is as empty as the plain space.
            const bool blank = code == 32 || code == 160;
            EXPECT_EQ(ink == 0, blank) << "code " << code;
            // Letters and digits must all differ from one another.
            const bool letter = std::isalnum(code) || (code >= 192 && code != 215 && code != 247);
            // From 192 on Latin-1 holds letters, except the multiplication sign at 215 and the
            // division sign at 247.
            if (letter) {
                // When the key is already there, emplace keeps the old entry, so it->second is the
                // earlier code of the pair. The map is new for each font, so glyphs are compared
                // only within one font.
                auto [it, fresh] = seen.emplace(bitsOf(*g), code);
                EXPECT_TRUE(fresh) << "codes " << it->second << " and " << code << " look alike";
            }
        }
        // The widest glyph of the unbroken run from the space (32 .. 126).
        EXPECT_EQ(font.maxWidth, widest);
        const RasterImage* a = font.glyphFor('A');
        ASSERT_NE(a->palette, nullptr);
        EXPECT_EQ(a->palette->colours[255].red, 255);
        int16_t w = 0, h = 0;
        font.measureText("ab\nc", w, h, 100);
        // The width is that of the longer line: 16 for a fixed font, where "c" alone would give 8.
        EXPECT_EQ(w, font.advanceOf('a') + font.advanceOf('b'));
        EXPECT_EQ(h, 2 * e.lineHeight);
    }
}

TEST(BuiltinFont, ProportionalGlyphsAreNarrowWhereTheirInkIs) {
    ErrorCode error;
    const BitmapFont font(BuiltinFont::Proportional8x8, error);
    EXPECT_LT(font.advanceOf('i'), font.advanceOf('m'));
    EXPECT_LT(font.advanceOf('.'), font.advanceOf('W'));
    // A space has no ink to take a width from, yet it must still move the pen.
    EXPECT_GT(font.advanceOf(' '), 0);
}

TEST(BuiltinFont, OutOfMemoryLeavesAnEmptyFont) {
    testing_support::failNothrowAllocationAfter(0);
    ErrorCode error = ErrorCode::Ok;
    const BitmapFont font(BuiltinFont::Fixed8x16, error);
    // Switched off before the checks, so that neither they nor later tests run with failing
    // allocations.
    testing_support::failNothrowAllocationAfter(-1);
    EXPECT_EQ(error, ErrorCode::OutOfMemory);
    EXPECT_EQ(font.glyphFor('A'), nullptr);
    EXPECT_EQ(font.lineHeight, 0);
}

}  // namespace
