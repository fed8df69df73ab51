// The PCX reader on the 2- to 16-colour forms, from small files built inline:
// packed and planar pixels, and the colours the header gives them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "pcx_fixture.h"

namespace testing_support {
namespace {

using Bytes = std::vector<uint8_t>;
using graphics::ColourTriple;
using graphics::ErrorCode;

// The header with its 16-colour table (offset 16) replaced.
Bytes withTable(Bytes header, const Bytes& table) {
    for (size_t i = 0; i < table.size() && i < 48; ++i) header[16 + i] = table[i];
    return header;
}

// Entry i of the table is red 16 i, green 255 - 16 i, blue i.
Bytes rampTable() {
    Bytes t;
    for (int i = 0; i < 16; ++i) {
        t.insert(t.end(), {static_cast<uint8_t>(16 * i), static_cast<uint8_t>(255 - 16 * i), static_cast<uint8_t>(i)});
    }
    return t;
}

TEST(PcxFewColours, PixelsWidenToIndices) {
    struct Case {
        const char* what;
        uint8_t bits;
        uint8_t planes;
        int width;
        uint16_t bytesPerLine;
        Bytes line;  // plain, planes one after the other
        Bytes indices;
    };
    const Case cases[] = {
        {"1 bit", 1, 1, 10, 2, {0xB1, 0x40}, {1, 0, 1, 1, 0, 0, 0, 1, 0, 1}},
        {"2 bits", 2, 1, 5, 2, {0x1B, 0xC0}, {0, 1, 2, 3, 3}},
        {"4 bits", 4, 1, 3, 2, {0x12, 0xF0}, {1, 2, 15}},
        // Plane k gives bit k: pixel 0 has planes 0 and 1 set, pixel 1 plane 3.
        {"4 planes", 1, 4, 3, 2, {0x80, 0, 0x80, 0, 0, 0, 0x60, 0}, {3, 8, 8}},
        {"2 planes, padded", 1, 2, 9, 4, {0xFF, 0x80, 0, 0, 0x00, 0x80, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 3}},
        {"3 planes", 1, 3, 2, 2, {0x40, 0, 0x40, 0, 0xC0, 0}, {4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes header = withTable(pcxHeader({.width = c.width,
                                                  .height = 1,
                                                  .planes = c.planes,
                                                  .bytesPerLine = c.bytesPerLine,
                                                  .encoding = 0,
                                                  .bitsPerPixel = c.bits}),
                                       rampTable());
        LoadedPicture pic(concat(header, c.line));
        ASSERT_EQ(pic.result, ErrorCode::Ok) << graphics::errorMessage(pic.result);
        EXPECT_EQ(pic.raster.format, graphics::PixelFormat::Indexed8);
        EXPECT_EQ(pic.rows(), c.indices);
        ASSERT_NE(pic.raster.palette, nullptr);
        const int colours = 1 << (c.bits * c.planes);
        if (colours > 4 || c.bits == 1) {
            EXPECT_EQ(pic.raster.palette->colours[colours - 1],
                      (ColourTriple{static_cast<uint8_t>(colours - 1), static_cast<uint8_t>(255 - 16 * (colours - 1)),
                                    static_cast<uint8_t>(16 * (colours - 1))}));
        }
        EXPECT_EQ(pic.raster.palette->colours[colours], (ColourTriple{})) << "entries past the picture's are black";
    }
}

TEST(PcxFewColours, RunLengthLinesAcrossPlanes) {
    // Width 16 in four planes of 2 bytes: one run of 8 covers every plane.
    const Bytes header = pcxHeader({.width = 16, .height = 1, .planes = 4, .bytesPerLine = 2, .bitsPerPixel = 1});
    LoadedPicture pic(concat(header, Bytes{0xC8, 0xFF}));
    ASSERT_EQ(pic.result, ErrorCode::Ok) << graphics::errorMessage(pic.result);
    EXPECT_EQ(pic.rows(), Bytes(16, 15));
}

TEST(PcxFewColours, HeaderColoursAsTheOldDisplaysUsedThem) {
    struct Case {
        const char* what;
        uint8_t version;
        uint8_t bits;
        uint8_t planes;
        Bytes table;
        ColourTriple expected[4];  // entries 0-3, blue, green, red
    };
    const Case cases[] = {
        {"two colours, empty table: black on white", 5, 1, 1, {}, {{0, 0, 0}, {255, 255, 255}, {}, {}}},
        {"two colours from the table", 5, 1, 1, {10, 20, 30, 40, 50, 60}, {{30, 20, 10}, {60, 50, 40}, {}, {}}},
        // Background 1 (blue), palette 0, dim: green, red, brown.
        {"CGA yellow palette",
         5,
         2,
         1,
         {0x10, 0, 0, 0x00},
         {{0xAA, 0, 0}, {0, 0xAA, 0}, {0, 0, 0xAA}, {0, 0x55, 0xAA}}},
        // Background 0, palette 1, bright: light cyan, light magenta, white.
        {"CGA white palette bright",
         5,
         2,
         1,
         {0x00, 0, 0, 0x60},
         {{0, 0, 0}, {0xFF, 0xFF, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}},
        // Colour burst off: cyan, red, light grey.
        {"CGA without colour burst",
         5,
         2,
         1,
         {0x00, 0, 0, 0x80},
         {{0, 0, 0}, {0xAA, 0xAA, 0}, {0, 0, 0xAA}, {0xAA, 0xAA, 0xAA}}},
        {"four colours from the table",
         5,
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}, {12, 11, 10}}},
        // Version 3 carries no palette: the EGA's default colours.
        {"version 3, 16 colours", 3, 1, 4, {9, 9, 9}, {{0, 0, 0}, {0xAA, 0, 0}, {0, 0xAA, 0}, {0xAA, 0xAA, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes header = withTable(pcxHeader({.width = 1,
                                                  .height = 1,
                                                  .planes = c.planes,
                                                  .bytesPerLine = 1,
                                                  .encoding = 0,
                                                  .version = c.version,
                                                  .bitsPerPixel = c.bits}),
                                       c.table);
        LoadedPicture pic(concat(header, Bytes(c.planes, 0)));
        ASSERT_EQ(pic.result, ErrorCode::Ok) << graphics::errorMessage(pic.result);
        ASSERT_NE(pic.raster.palette, nullptr);
        for (int i = 0; i < 4; ++i) {
            const ColourTriple got = pic.raster.palette->colours[i];
            EXPECT_EQ(got, c.expected[i])
                << "entry " << i << ": got " << int{got.blue} << ", " << int{got.green} << ", " << int{got.red};
        }
    }
}

}  // namespace
}  // namespace testing_support
