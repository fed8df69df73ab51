// The generated font source against the checked-in copy, and the drawn cells
// against the layout the library relies on.
#include "tools/fontgen/font_source.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tools/fontgen/glyph_raster.h"

namespace {

TEST(FontSource, CheckedInDataIsWhatTheGeneratorDraws) {
    std::ifstream file(PALETTE8_FONT_DATA, std::ios::binary);
    ASSERT_TRUE(file) << PALETTE8_FONT_DATA;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(text.str() == fontgen::fontSource()) << "graphics/text/builtin_font_data.cpp is out of date: "
                                                        "cmake --build build --target builtin-font-source";
}

// Ink stays off the cell's first column (the space before a glyph), and only
// descenders, cedillas and a few signs go below the base line.
TEST(FontSource, CellsKeepTheirMargins) {
    for (const fontgen::FontSize* size : {&fontgen::size8x8(), &fontgen::size8x16()}) {
        for (int code = 32; code <= 255; ++code) {
            const std::vector<uint8_t> rows = fontgen::drawGlyph(*size, static_cast<uint8_t>(code));
            const bool none = code >= 127 && code < 160;
            ASSERT_EQ(rows.empty(), none) << code;
            for (uint8_t r : rows) EXPECT_EQ(r & 0x80, 0) << "code " << code << " touches column 0";
            if (code >= 'A' && code <= 'Z') {
                for (size_t y = static_cast<size_t>(size->baseline); y < rows.size(); ++y) {
                    EXPECT_EQ(rows[y], 0) << "capital " << static_cast<char>(code) << " below the base line";
                }
            }
        }
    }
}

}  // namespace
