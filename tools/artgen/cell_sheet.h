// Laying cells out on a sheet in framed cells, the way the cell extractor and the
// bitmap font read them back.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artgen/indexed_art.h"

namespace artgen {

// The frame colour of every sheet.
constexpr uint8_t sheetFrameColour = 255;

// Puts the cells left to right, columns to a row, each inside a one-pixel frame of
// sheetFrameColour, with a one-pixel gap of 0 between frames and round the sheet.
// A cell's hot spot, when not 0, is marked as a gap in the bottom edge (hotX) or
// the right edge (hotY) of its frame. Cells of one row share its top.
IndexedPicture layoutSheet(const std::vector<IndexedPicture>& cells, int columns);

}  // namespace artgen
