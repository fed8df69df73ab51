// Draws the stroke designs into the cells of one built-in font size.
#pragma once

#include <cstdint>
#include <vector>

namespace fontgen {

struct FontSize {
    const char* name;  // the data's name in the generated source
    int cellHeight;    // rows; every cell is 8 columns wide
    int baseline;      // rows from the cell's top to the base line
    bool bold;         // every stroke two columns wide
    double rowOf[9];   // cell row of each design row 0 .. 8
};

// The two sizes: 8x8 and 8x16.
const FontSize& size8x8();
const FontSize& size8x16();

// The cell of a code, one byte a row with bit 7 the leftmost column; empty
// when the code has no glyph.
std::vector<uint8_t> drawGlyph(const FontSize& size, uint8_t code);

}  // namespace fontgen
