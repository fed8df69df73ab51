// BitmapFont: glyphs cut from a sheet the test draws (in memory and from a
// file), the metrics taken from glyph 0, and measuring text.
#include "graphics/text/bitmap_font.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/bounded_child.h"
#include "support/build_features.h"
#include "support/font_sheet.h"
#include "support/temp_dir.h"

namespace {

using graphics::BitmapFont;
using graphics::ErrorCode;
using graphics::RasterImage;
using testing_support::FontSheet;
using testing_support::GlyphSize;

// Ten digits of height 9, five to a sheet row, baseline 7 rows down.
const std::vector<GlyphSize> digitSizes = {{5, 9}, {3, 9}, {5, 9}, {5, 9}, {7, 9},
                                           {5, 9}, {5, 9}, {4, 9}, {5, 9}, {6, 9}};
// The character code of '0', so glyph k of the sheet stands for the digit k.
constexpr int16_t digitZero = 48;

// The ASSERT macros return from this helper alone, so the calling test goes on after a failure.
// They are used for the pixels so that a wrong glyph reports its first bad pixel and not every
// one.
void expectGlyphIs(const RasterImage* glyph, int k, GlyphSize size) {
    ASSERT_NE(glyph, nullptr) << "glyph " << k;
    EXPECT_EQ(glyph->width, size.width) << "glyph " << k;
    EXPECT_EQ(glyph->height, size.height) << "glyph " << k;
    EXPECT_TRUE(glyph->transparent) << "glyph " << k;
    EXPECT_EQ(glyph->format, graphics::PixelFormat::Indexed8);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Rows are stepped by the glyph's own pitch, which need not equal its width.
            ASSERT_EQ(glyph->pixels[y * glyph->pitch + x], testing_support::glyphPixel(k, x, y))
                << "glyph " << k << " pixel (" << x << ", " << y << ")";
        }
    }
}

TEST(BitmapFontCutting, DigitsMapToSlotsInSheetOrder) {
    FontSheet sheet(digitSizes, 7, 5);
    BitmapFont font(sheet.sheet(), testing_support::fontFrameColour, digitZero);
    for (int k = 0; k < 10; ++k) {
        const RasterImage* glyph = font.glyphFor(static_cast<uint8_t>(digitZero + k));
        expectGlyphIs(glyph, k, digitSizes[static_cast<size_t>(k)]);
        // Both lookups must give the same object: character 48 + k lives in slot k.
        EXPECT_EQ(glyph, font.imageAt(k));
    }
    // 47 and 58 are the codes just outside the digits 48 to 57; 0 and 255 are the ends of the byte
    // range, where a wrong subtraction of the first character would show.
    EXPECT_EQ(font.glyphFor(47), nullptr);
    EXPECT_EQ(font.glyphFor(58), nullptr);
    EXPECT_EQ(font.glyphFor(0), nullptr);
    EXPECT_EQ(font.glyphFor(255), nullptr);
}

TEST(BitmapFontCutting, MetricsComeFromGlyphZeroAndTheWidestGlyph) {
    FontSheet sheet(digitSizes, 7, 5);
    BitmapFont font(sheet.sheet(), testing_support::fontFrameColour, digitZero);
    EXPECT_EQ(font.firstChar, 48);
    EXPECT_EQ(font.lineHeight, 9);
    EXPECT_EQ(font.baseline, 7);
    // The widest is glyph 4 with 7 pixels, while glyph 0, the source of the other metrics, is 5
    // wide.
    EXPECT_EQ(font.maxWidth, 7);

    // A taller glyph elsewhere does not change the line height.
    FontSheet mixed({{4, 6}, {9, 12}, {2, 3}}, 0, 2);
    BitmapFont other(mixed.sheet(), testing_support::fontFrameColour, 65);
    // Glyph 0 is 6 high and sets the line height although glyph 1 is 12 high; the largest width,
    // 9, does come from glyph 1.
    EXPECT_EQ(other.lineHeight, 6);
    EXPECT_EQ(other.baseline, 0);
    EXPECT_EQ(other.maxWidth, 9);
    // 67 is 65 + 2, the third glyph. With two cells to a row it opens the second sheet row, so
    // cutting has to go on past the first.
    EXPECT_NE(other.glyphFor(67), nullptr);
}

TEST(BitmapFontCutting, SheetWithoutCellsGivesAnEmptyFont) {
    // Without glyphs the sheet is a single pixel of value 0, with no frame colour in it.
    FontSheet sheet({}, 0, 1);
    BitmapFont font(sheet.sheet(), testing_support::fontFrameColour, 32);
    EXPECT_EQ(font.lineHeight, 0);
    EXPECT_EQ(font.baseline, 0);
    EXPECT_EQ(font.maxWidth, 0);
    EXPECT_EQ(font.glyphFor(32), nullptr);
    // Starting at -1 shows that measureText stores both results even when they are 0.
    int16_t width = -1;
    int16_t height = -1;
    font.measureText("  ", width, height, 10);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(BitmapFontCutting, GlyphsOwnTheirPixelsAfterTheSheetIsGone) {
    auto sheet = std::make_unique<FontSheet>(digitSizes, 7, 5);
    BitmapFont font(sheet->sheet(), testing_support::fontFrameColour, digitZero);
    // Frees the bytes the sheet's pixels pointed at; a glyph that still referred to them would now
    // read freed memory.
    sheet.reset();
    for (int k = 0; k < 10; ++k) expectGlyphIs(font.imageAt(k), k, digitSizes[static_cast<size_t>(k)]);
}

TEST(BitmapFontFile, LoadsTheSheetAndKeepsItsColoursForTheGlyphs) {
    testing_support::TempDir dir;
    const std::string name = dir.file("font.pcx");
    {
        FontSheet sheet(digitSizes, 7, 5);
        graphics::Palette palette;
        graphics::ColourTriple colours[256];
        // Red rises and blue falls with the index, so nearly every entry is different and an
        // exchange of the two shows: entry 200 is 200, 7, 55. Sheet and palette end with this
        // block, so the colours checked later have to come from the file.
        for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), 7, static_cast<uint8_t>(255 - i)};
        palette.setColours(colours, 0, 256);
        sheet.sheet().palette = &palette;
        ASSERT_EQ(graphics::saveImageFile(name.c_str(), sheet.sheet()), ErrorCode::Ok);
    }
    // Starts as a failure, so that Ok below proves the constructor set it.
    ErrorCode error = ErrorCode::BadFormat;
    BitmapFont font(name.c_str(), testing_support::fontFrameColour, digitZero, error);
    ASSERT_EQ(error, ErrorCode::Ok);
    EXPECT_EQ(font.lineHeight, 9);
    EXPECT_EQ(font.baseline, 7);
    EXPECT_EQ(font.maxWidth, 7);
    for (int k = 0; k < 10; ++k) {
        const RasterImage* glyph = font.glyphFor(static_cast<uint8_t>(digitZero + k));
        expectGlyphIs(glyph, k, digitSizes[static_cast<size_t>(k)]);
        // The palette the glyphs point at is still alive (the sanitizer build
        // would report a read of freed memory here) and holds the file's colours.
        ASSERT_NE(glyph->palette, nullptr);
        EXPECT_EQ(glyph->palette->colours[200], (graphics::ColourTriple{200, 7, 55}));
    }
}

TEST(BitmapFontFile, FailedLoadReportsTheCodeAndLeavesAnEmptyFont) {
    testing_support::TempDir dir;
    struct Case {
        std::string name;
        ErrorCode expected;
    };
    const std::string garbage = dir.write("bad.pcx", std::vector<uint8_t>(400, 0x33));
    // The same bytes as bad.pcx under another extension: the different code shows that the name is
    // refused before the content matters.
    const std::string text = dir.write("font.txt", std::vector<uint8_t>(400, 0x33));
    const Case cases[] = {
        {dir.file("missing.pcx"), ErrorCode::CannotOpenFile},
        {garbage, ErrorCode::BadFormat},
        {text, ErrorCode::BadFileName},
    };
    for (const Case& c : cases) {
        // Starts as Ok, so each expected failure has to be written by the constructor.
        ErrorCode error = ErrorCode::Ok;
        BitmapFont font(c.name.c_str(), testing_support::fontFrameColour, digitZero, error);
        EXPECT_EQ(error, c.expected) << c.name;
        EXPECT_EQ(font.lineHeight, 0);
        EXPECT_EQ(font.baseline, 0);
        EXPECT_EQ(font.maxWidth, 0);
        EXPECT_EQ(font.glyphFor(digitZero), nullptr);
    }
}

// width and height are what measureText gives for the whole text, firstLine what measureLine gives
// for the same text and limit.
struct MeasureCase {
    const char* text;
    int32_t maxChars;
    int16_t width;
    int16_t height;
    int16_t firstLine;
};

// An Indexed8 sheet of the given size, all of value fill.
struct PlainSheet {
    PlainSheet(int width, int height, uint8_t fill)
        : pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill),
          info(pixels.data(), graphics::PixelFormat::Indexed8, 0, static_cast<int16_t>(width),
               static_cast<int16_t>(height)) {}
    // Has to stay declared before info: members are initialised in this order, and info takes the
    // address of these bytes.
    std::vector<uint8_t> pixels;
    graphics::RasterInfo info;
};

void expectEmpty(const BitmapFont& font) {
    EXPECT_EQ(font.imageAt(0), nullptr);
    EXPECT_EQ(font.lineHeight, 0);
    EXPECT_EQ(font.maxWidth, 0);
}

// GoogleTest runs suites whose names end in DeathTest before the others, which suits a test that
// forks.
TEST(BitmapFontBoundsDeathTest, ASheetThatCannotBeCutWholeGivesNoGlyphsAndSaysWhy) {
    SKIP_WITHOUT_PROCESSES();
    // 96 MiB is room for 384 copies of a 512 by 512 sheet, so cutting out the nested cells one by
    // one would run into the limit. The job answers with an exit code because the child's results
    // reach the test that way alone.
    const testing_support::BoundedOutcome outcome = testing_support::runBounded(int64_t{96} << 20, 20, [] {
        // Every pixel of frame colour: nested cells, each nearly the whole sheet.
        const PlainSheet sheet(512, 512, testing_support::fontFrameColour);
        ErrorCode error = ErrorCode::Ok;
        const BitmapFont font(sheet.info, testing_support::fontFrameColour, 0, error);
        return error == ErrorCode::LimitExceeded && font.imageAt(0) == nullptr ? 0 : 1;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();

    // 32760 one-pixel glyphs, more than a font holds: none rather than the first 32752.
    PlainSheet many(4 * 182, 4 * 180, 0);
    // Each cell takes 4 by 4 pixels: a 3 by 3 frame, then a blank column and row that keep it off
    // its neighbours. That makes 182 * 180 = 32760 cells.
    for (int y = 0; y < 4 * 180; y += 4) {
        for (int x = 0; x < 4 * 182; x += 4) {
            // i counts through the 3 by 3 block, i / 3 being the row and i % 3 the column; 4 is
            // the middle, the glyph's one pixel, which is set after the loop.
            for (int i = 0; i < 9; ++i) {
                if (i != 4)
                    many.pixels[static_cast<size_t>(y + i / 3) * many.info.pitch + x + i % 3] =
                        testing_support::fontFrameColour;
            }
            many.pixels[static_cast<size_t>(y + 1) * many.info.pitch + x + 1] = 1;
        }
    }
    ErrorCode error = ErrorCode::Ok;
    const BitmapFont font(many.info, testing_support::fontFrameColour, 0, error);
    EXPECT_EQ(error, ErrorCode::LimitExceeded);
    expectEmpty(font);

    // The same from a file.
    testing_support::TempDir dir;
    const std::string name = dir.file("all_frame.pcx");
    PlainSheet all(300, 200, testing_support::fontFrameColour);
    graphics::Palette colours;
    all.info.palette = &colours;
    ASSERT_EQ(graphics::saveImageFile(name.c_str(), all.info), ErrorCode::Ok);
    const BitmapFont loaded(name.c_str(), testing_support::fontFrameColour, 0, error);
    EXPECT_EQ(error, ErrorCode::LimitExceeded);
    expectEmpty(loaded);
}

TEST(BitmapFontMeasure, WidestLineAndOneLineHeightPerLine) {
    FontSheet sheet(digitSizes, 7, 5);
    BitmapFont font(sheet.sheet(), testing_support::fontFrameColour, digitZero);
    // Widths: 0 is 5, 1 is 3, 2 is 5, 4 is 7; line height 9.
    const MeasureCase cases[] = {
        {"12", 100, 8, 9, 8},
        {"1\n22", 100, 10, 18, 3},
        {"1\n", 100, 3, 18, 3},
        {"12", 1, 3, 9, 3},
        {"", 100, 0, 9, 0},
        {"\n\n", 100, 0, 27, 0},
        {"44\n1", 100, 14, 18, 14},
        {"44\n1", 3, 14, 18, 14},  // the newline counts as a character
        {"12\n4", 0, 0, 9, 0},
        {"12", -5, 0, 9, 0},
        // Codes without a glyph are zero-wide.
        {"1A2", 100, 8, 9, 8},
        {"\x01\xff", 100, 0, 9, 0},
    };
    // In "1\n22" the lines are 3 and 5 + 5 = 10 wide, so the width is 10 and the height 2 * 9 =
    // 18. "44\n1" cut at 3 characters still includes the newline, which opens a second, empty
    // line: 14 by 18. A limit of 0 or less measures like an empty text, no width but one line
    // high.
    for (const MeasureCase& c : cases) {
        int16_t width = -1;
        int16_t height = -1;
        font.measureText(c.text, width, height, c.maxChars);
        EXPECT_EQ(width, c.width) << '"' << c.text << "\" max " << c.maxChars;
        EXPECT_EQ(height, c.height) << '"' << c.text << "\" max " << c.maxChars;
        // measureLine stops at the first newline, so "1\n22" gives 3 here although the whole text
        // is 10 wide.
        EXPECT_EQ(font.measureLine(c.text, c.maxChars), c.firstLine) << '"' << c.text << "\" max " << c.maxChars;
    }
}

TEST(BitmapFontMeasure, HugeTextsStopAtTheLargestSize) {
    FontSheet sheet(digitSizes, 7, 5);
    BitmapFont font(sheet.sheet(), testing_support::fontFrameColour, digitZero);
    // Stored in 16 bits without a limit, 70000 would wrap round to 4464, a believable but wrong
    // width.
    const std::string wide(10000, '4');  // 70000 pixels
    std::string tall;
    // 5001 * 9 = 45009 would wrap to a negative height. The text has 10000 characters, well under
    // the 32767 passed below, so it is the size that is capped and not the count.
    for (int i = 0; i < 5000; ++i) tall += "1\n";  // 5001 lines of 9
    int16_t width = 0;
    int16_t height = 0;
    font.measureText(wide.c_str(), width, height, 32767);
    EXPECT_EQ(width, 32767);
    EXPECT_EQ(height, 9);
    EXPECT_EQ(font.measureLine(wide.c_str(), 32767), 32767);
    // The width stays at 3, the widest line's, so capping the height leaves the other result
    // alone.
    font.measureText(tall.c_str(), width, height, 32767);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 32767);
}

}  // namespace
