// Moving the colours an 8-bit picture uses into a range of palette entries, so
// that a window which owns only part of its palette can show the picture exactly.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// Marks every index the pixels of an Indexed8 picture use and answers how many
// there are.
int usedIndices(const RasterInfo& picture, bool (&used)[256]);

// A table that sends each used index to an entry of first..first + count - 1:
// used indices already inside the range stay where they are, the others take
// the free entries of the range in order. Unused indices map to themselves.
// False (table unspecified) when more indices are used than the range holds.
bool packingTable(const bool (&used)[256], int first, int count, uint8_t (&table)[256]);

// Replaces every pixel p of an Indexed8 picture by table[p], row by row.
void remapIndexedPixels(RasterInfo& picture, const uint8_t (&table)[256]);

// Moves the used colours of an Indexed8 picture with a palette into entries
// first..first + count - 1: the pixels are remapped in place and the palette
// entries moved with them, so that every pixel keeps its colour. Fails with
// BadFormat for another format or no palette, LimitExceeded when the range is
// outside 0..255 or more indices are used than it holds; the picture is then
// unchanged.
ErrorCode packIndexedColours(RasterInfo& picture, int first, int count);

}  // namespace graphics
