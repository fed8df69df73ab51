// GIF's LZW coding of a block of palette indices, written as the image data of
// one GIF image: the minimum code size, sub-blocks of at most 255 bytes and the
// empty block that ends them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/core/byte_writer.h"

namespace graphics {

// Codes indices[0, count), every one below 1 << minimumCodeSize (2..8). The
// table starts over with a clear code whenever it is full, so any decoder
// reads the codes back without keeping a deferred table. False, with nothing
// written, when there is no memory for the string table.
bool writeLzwImageData(ByteWriter& writer, const uint8_t* indices, size_t count, int minimumCodeSize);

}  // namespace graphics
