// Text drawing: where glyphs land from the base line, newlines, codes without
// a glyph, and clipping against each edge of the clip compared with the
// unclipped drawing of the same text.
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas16_base.h"
#include "graphics/core/palette.h"
#include "graphics/text/bitmap_font.h"
#include "support/font_sheet.h"

namespace {

using graphics::BitmapFont;
using graphics::Canvas;
using graphics::PixelFormat;
using graphics::RasterInfo;
using graphics::Rect;
using testing_support::FontSheet;
using testing_support::GlyphSize;

constexpr uint8_t background = 200;
// The ASCII code of '0', so digit k is drawn with glyph k.
constexpr int16_t digitZero = 48;

// Widths 5, 3, 5, 5, 7; height 9; baseline 7.
const std::vector<GlyphSize> digitSizes = {{5, 9}, {3, 9}, {5, 9}, {5, 9}, {7, 9}};

// An 8-bit canvas together with the memory it draws into. The raster points into bytes, so bytes
// must not be resized while the canvas is in use; the canvas is declared last and so is destroyed
// first.
struct Surface {
    std::vector<uint8_t> bytes;
    RasterInfo raster;
    std::unique_ptr<Canvas> canvas;

    Surface(int width, int height) : bytes(static_cast<size_t>(width * height), background) {
        raster = RasterInfo(bytes.data(), PixelFormat::Indexed8, 0, static_cast<int16_t>(width),
                            static_cast<int16_t>(height));
        canvas.reset(graphics::createCanvas(raster));
    }
    // Takes rows to be exactly width bytes long, the size the constructor gives the buffer.
    uint8_t at(int x, int y) const { return bytes[static_cast<size_t>(y * raster.width + x)]; }
};

class TextDrawing : public ::testing::Test {
protected:
    // Must stay declared before font: members are initialised in this order, and the font is cut
    // from the sheet.
    FontSheet sheet{digitSizes, 7, 3};
    BitmapFont font{sheet.sheet(), testing_support::fontFrameColour, digitZero};
};

// The expected picture: background, with glyph k's opaque pixels at top-left (x, y).
struct Placement {
    int k;
    int x;
    int y;
};

// Builds the picture without any text drawing code, so it can't share a mistake with it. Zeros are
// skipped because they are transparent. Nothing checks the bounds, so each glyph has to fit: {1,
// 10, 13} on a width of 40 starts at byte 13 * 40 + 10 = 530.
std::vector<uint8_t> stamped(int width, int height, const std::vector<Placement>& placements) {
    std::vector<uint8_t> out(static_cast<size_t>(width * height), background);
    for (const Placement& p : placements) {
        const GlyphSize size = digitSizes[static_cast<size_t>(p.k)];
        for (int j = 0; j < size.height; ++j) {
            for (int i = 0; i < size.width; ++i) {
                const uint8_t v = testing_support::glyphPixel(p.k, i, j);
                if (v != 0) out[static_cast<size_t>((p.y + j) * width + p.x + i)] = v;
            }
        }
    }
    return out;
}

TEST_F(TextDrawing, FirstLineTopsLieBaselineRowsAboveTheBaseLine) {
    Surface surface(40, 40);
    surface.canvas->drawText("1\n2", font, 10, 20);
    // 20 - 7 = 13 for the first line, 13 + 9 = 22 for the second.
    EXPECT_EQ(surface.bytes, stamped(40, 40, {{1, 10, 13}, {2, 10, 22}}));
}

TEST_F(TextDrawing, PenAdvancesByGlyphWidthAndNewlineReturnsToTheStart) {
    Surface surface(40, 40);
    surface.canvas->drawText("12\n40", font, 4, 9);
    // The '1' is 3 wide, so '2' follows at 4 + 3 = 7. The newline takes the pen back to 4, and the
    // '4', 7 wide, puts '0' at 11.
    EXPECT_EQ(surface.bytes, stamped(40, 40, {{1, 4, 2}, {2, 7, 2}, {4, 4, 11}, {0, 11, 11}}));

    Surface glyphs(40, 40);
    glyphs.canvas->drawGlyph('4', font, 4, 18);
    glyphs.canvas->drawGlyph('0', font, 11, 18);
    EXPECT_EQ(glyphs.bytes, stamped(40, 40, {{4, 4, 11}, {0, 11, 11}}));
}

TEST_F(TextDrawing, CodesWithoutAGlyphDrawNothingAndTakeNoRoom) {
    Surface withGaps(40, 40);
    // The font ends at '4' and starts at '0', so '/' is the code just before its first. The '2'
    // must still land right behind the '1'.
    withGaps.canvas->drawText("1A/2\x7f\xff", font, 4, 9);
    Surface plain(40, 40);
    plain.canvas->drawText("12", font, 4, 9);
    EXPECT_EQ(withGaps.bytes, plain.bytes);
    // Drawn over the finished text: if either glyph form set a pixel here, the second comparison
    // would fail.
    withGaps.canvas->drawGlyph('Z', font, 4, 9);
    withGaps.canvas->drawGlyphClipped(0, font, 4, 9);
    EXPECT_EQ(withGaps.bytes, plain.bytes);
}

struct ClipCase {
    const char* what;
    const char* text;
    int x;
    int y;
    Rect clip;
    bool showsNothing = false;
};

// A canvas of 48 by 40; the reference draws the same text unclipped into a
// canvas with a margin of 64 on every side and keeps what lies inside the clip.
TEST_F(TextDrawing, ClippedTextEqualsUnclippedTextInsideTheClip) {
    constexpr int width = 48;
    constexpr int height = 40;
    // Wide enough that every unclipped reference stays inside its buffer. The tightest case is the
    // line of sixteen 4s: 64 + 16 * 7 = 176, exactly the reference's width of 48 + 2 * 64.
    constexpr int margin = 64;
    // For "12\n34" at (5, 12) the first line covers rows 5 .. 13 and the second rows 14 .. 22. '1'
    // takes columns 5 .. 7, '2' 8 .. 12, '3' 5 .. 9 and '4' 10 .. 16. So a left edge of 7 cuts '1'
    // and '3', a right edge of 11 cuts '2' and '4', and a top edge of 14 drops the first line
    // exactly.
    const ClipCase cases[] = {
        {"whole text inside", "12\n34", 5, 12, Rect{0, 0, 48, 40}},
        {"left edge through a glyph", "12\n34", 5, 12, Rect{7, 0, 48, 40}},
        {"right edge through a glyph", "12\n34", 5, 12, Rect{0, 0, 11, 40}},
        {"top edge through the first line", "12\n34", 5, 12, Rect{0, 8, 48, 40}},
        {"bottom edge through the second line", "12\n34", 5, 12, Rect{0, 0, 48, 19}},
        {"all four edges", "1234\n4321\n0000", 2, 10, Rect{6, 6, 20, 22}},
        {"first line wholly above the clip", "12\n34", 5, 12, Rect{0, 16, 48, 40}},
        {"first line ends on the row above the clip", "12\n34", 5, 12, Rect{0, 14, 48, 40}},
        {"lines above and below the clip", "0\n1\n2\n3\n4\n0", 5, 7, Rect{0, 20, 48, 30}},
        {"text above the clip that ends on its line", "12\n34", 5, 12, Rect{0, 30, 48, 40}, true},
        {"first line starts on the clip bottom", "12\n34", 5, 27, Rect{0, 0, 48, 20}, true},
        {"starts left of the canvas", "444444\n4", -30, 10, Rect{0, 0, 48, 40}},
        {"starts above the canvas", "1\n2\n3\n4", 3, -15, Rect{0, 0, 48, 40}},
        {"starts right of the clip", "12\n34", 47, 12, Rect{0, 0, 48, 40}},
        {"empty clip", "12\n34", 5, 12, Rect{10, 10, 10, 30}, true},
        {"long line cut on the right", "4444444444444444\n1", 0, 10, Rect{0, 0, 30, 40}},
    };
    for (const ClipCase& c : cases) {
        Surface surface(width, height);
        surface.canvas->clip = c.clip;
        surface.canvas->drawTextClipped(c.text, font, c.x, c.y);

        Surface reference(width + 2 * margin, height + 2 * margin);
        reference.canvas->drawText(c.text, font, c.x + margin, c.y + margin);
        int drawn = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Left and top belong to the clip, right and bottom do not, so a clip from 10 to
                // 10 holds no pixel.
                const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                const uint8_t expected = inside ? reference.at(x + margin, y + margin) : background;
                ASSERT_EQ(surface.at(x, y), expected) << c.what << ": pixel (" << x << ", " << y << ")";
                // The surface has just been found equal to expected, so this counts the pixels
                // drawn on both.
                if (expected != background) ++drawn;
            }
        }
        // The comparison is not to be won by drawing nothing.
        EXPECT_EQ(drawn == 0, c.showsNothing) << c.what;
    }
}

TEST_F(TextDrawing, BaselineAtOrBelowTheClipBottomDrawsNothing) {
    // y - baseline equals clip.bottom: the first line starts just under the clip.
    Surface surface(40, 40);
    surface.canvas->clip = Rect{0, 0, 40, 20};
    surface.canvas->drawTextClipped("12\n34", font, 5, 27);
    surface.canvas->drawGlyphClipped('1', font, 5, 27);
    EXPECT_EQ(surface.bytes, std::vector<uint8_t>(1600, background));
}

TEST_F(TextDrawing, FarOffPositionsDrawNothing) {
    // Positions at the ends of the coordinate range are fine for the clipped forms.
    constexpr int32_t low = std::numeric_limits<int32_t>::min();
    constexpr int32_t high = std::numeric_limits<int32_t>::max();
    Surface surface(40, 60);
    for (const int32_t x : {low, 5, high}) {
        // Near low, taking off the baseline of 7 leaves the 32-bit range; near high, adding line
        // heights of 9 does. A wrapped sum could bring the text back into view.
        for (const int32_t y : {low, low + 3, 20, high - 3, high}) {
            surface.canvas->drawTextClipped("12\n34\n\n4", font, x, y);
            surface.canvas->drawGlyphClipped('4', font, x, y);
        }
    }
    Surface reference(40, 60);
    // Only the pair (5, 20) shows anything, so one drawing of each is the whole expected picture.
    // The glyph comes after the text, as in the loop, because the two overlap.
    reference.canvas->drawText("12\n34\n\n4", font, 5, 20);
    reference.canvas->drawGlyph('4', font, 5, 20);
    EXPECT_EQ(surface.bytes, reference.bytes);
}

TEST_F(TextDrawing, SecondLineOnlyWhenTheFirstLiesAboveTheClip) {
    // Line 1 covers rows 5 .. 13, line 2 rows 14 .. 22; the clip starts at row 14.
    Surface surface(40, 40);
    surface.canvas->clip = Rect{0, 14, 40, 40};
    surface.canvas->drawTextClipped("12\n34", font, 5, 12);
    // The clip begins on the second line's first row, so an error of one row in skipping lines
    // would lose row 14 or the whole line. '3' is 5 wide, which puts '4' at 10.
    EXPECT_EQ(surface.bytes, stamped(40, 40, {{3, 5, 14}, {4, 10, 14}}));
}

// A 15-bit surface with only its pixel primitives, so glyphs go through the
// generic image draws and the index-to-colour conversion.
class Primitive555 : public graphics::Canvas16Base {
public:
    using Canvas16Base::Canvas16Base;
    void plot(int32_t x, int32_t y) override { putPixel555(x, y, color); }
    // Writes without checking the clip or the raster, so coordinates must already be cut to fit
    // when they arrive here.
    void putPixel555(int32_t x, int32_t y, uint16_t value) override { *at(x, y) = value; }
    uint16_t getPixel555(int32_t x, int32_t y) override { return *at(x, y); }

private:
    uint16_t* at(int32_t x, int32_t y) const {
        // The pitch counts bytes, so the row is added to the byte pointer before the cast, while x
        // counts 16-bit pixels after it. With rows of 64 bytes, pixel (3, 2) lies at byte 2 * 64 +
        // 3 * 2 = 134.
        return reinterpret_cast<uint16_t*>(raster.pixels + y * raster.pitch) + x;
    }
};

TEST_F(TextDrawing, AnySurfaceDrawsTheSameText) {
    graphics::Palette palette;
    graphics::ColourTriple colours[256];
    for (int i = 0; i < 256; ++i) {
        // Red rises and blue falls with the index: 75 gives red 0x48 and blue 0xB0. Green is the
        // same nonzero value throughout, so no entry turns into 0, the value of an untouched pixel
        // below.
        colours[i] = {static_cast<uint8_t>(i & 0xF8), 0x40, static_cast<uint8_t>(0xF8 - (i & 0xF8))};
    }
    palette.setColours(colours, 0, 256);

    Surface indexed(32, 24);
    indexed.canvas->clip = Rect{3, 2, 30, 20};
    // The 8-bit drawing tells which index belongs at each pixel. The text starts at column 1 and
    // row 1, so the clip cuts it on the left and at the top.
    indexed.canvas->drawTextClipped("40\n21", font, 1, 8);

    std::vector<uint16_t> pixels(32 * 24, 0);
    RasterInfo raster(reinterpret_cast<uint8_t*>(pixels.data()), PixelFormat::Rgb555, 0, 32, 24);
    // Set before the canvas is made from the raster, since the glyph indices need these colours to
    // become 15-bit values.
    raster.palette = &palette;
    Primitive555 canvas(raster);
    canvas.clip = Rect{3, 2, 30, 20};
    canvas.drawTextClipped("40\n21", font, 1, 8);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t index = indexed.at(x, y);
            // The two surfaces start out differently, 200 here and 0 there, so an untouched pixel
            // is translated separately and not looked up in the palette.
            const uint16_t expected = index == background ? 0 : palette.colours555[index];
            ASSERT_EQ(pixels[static_cast<size_t>(y * 32 + x)], expected) << "pixel (" << x << ", " << y << ")";
        }
    }
}

}  // namespace
