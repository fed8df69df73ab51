// The headers of a bitmap file, of every size Windows and OS/2 wrote: the file
// header and the information header of 12, 16, 40, 52, 56, 64, 108 or 124 bytes,
// with the bit-field masks wherever the file keeps them.
#pragma once

#include <cstdint>

#include "graphics/core/byte_reader.h"
#include "graphics/core/error_code.h"

namespace graphics {

// biCompression values.
enum class BmpCompression : uint32_t {
    Plain = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitFields = 6,
};

struct BmpHeader {
    uint32_t pixelOffset = 0;  // bfOffBits
    uint32_t infoSize = 0;     // biSize
    int32_t width = 0;
    int32_t height = 0;  // negative when the top row is stored first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;       // biClrUsed
    uint32_t masks[4] = {};         // red, green, blue, alpha: set with bit-field compression only
    int32_t colourTableOffset = 0;  // after the headers and any masks that follow them
    int32_t colourEntrySize = 4;    // 3 in OS/2 1.x files
};

// Reads both headers from the start of the data and checks what every reader
// relies on: the magic, a known information header size, and a compression
// that the size's family defines (OS/2 2.x codes 3 and 4 mean Huffman and
// 24-bit run-length coding, which are refused). BadFormat or ReadError
// (the headers do not fit in the data) otherwise.
ErrorCode readBmpHeader(ByteReader& in, BmpHeader& header);

}  // namespace graphics
