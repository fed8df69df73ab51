// The variable-length LZW code of GIF image data, decoded into a block of
// palette indices. Shared by the GIF picture and animation readers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/core/error_code.h"

namespace graphics {

// The largest table a GIF code stream may address: codes of at most 12 bits.
constexpr int lzwLargestCode = 4096;

class LzwDecoder {
public:
    // Decodes the codes packed least significant bit first in data[0, size)
    // into out[0, outSize), starting with the given minimum code size (1..8).
    // Stops at the end code, at the end of the data or when out is full;
    // whatever out does not get stays as it was. A code the table cannot hold
    // yet is BadFormat, as is a code size outside 1..8. written says how many
    // bytes were decoded. Each code takes at least one bit of the data, so the
    // work is bounded by the data.
    ErrorCode decode(const uint8_t* data, size_t size, int minimumCodeSize, uint8_t* out, size_t outSize,
                     size_t& written);

private:
    // Each entry's string is somewhere in the output already decoded: it is
    // copied from there rather than walked through a chain of prefixes.
    uint32_t start_[lzwLargestCode];
    uint16_t length_[lzwLargestCode];
};

}  // namespace graphics
