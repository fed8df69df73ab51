// Windows device-independent bitmaps (BMP, DIB, RLE): read with every OS/2 and
// Windows information header, 1 to 32 bits, plain, bit fields, RLE8 or RLE4;
// written with the 40-byte header, 8, 16 and 24 bits, plain.
#pragma once

#include <cstdint>
#include <cstdio>

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_codec.h"
#include "graphics/imagefiles/picture_stored_form.h"

namespace graphics {

class BmpCodec : public ImageCodec {
public:
    // With reading set, reads the file into raster; otherwise writes raster to
    // the file. The outcome goes to result. The codec owns the stream.
    BmpCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading);

private:
    ErrorCode read(RasterInfo& raster);
    ErrorCode readPicture(RasterInfo& raster);
    ErrorCode write(const RasterInfo& raster);

    int32_t pixelOffset = 0;       // bfOffBits
    int32_t colorTableOffset = 0;  // 14 + biSize, and the masks that follow a 40-byte header
    int32_t compression = 0;       // biCompression
    int16_t bitCount = 0;          // biBitCount: 1, 2, 4, 8, 16, 24 or 32
    int32_t rowCount = 0;          // |biHeight|
    int32_t rowStep = 0;           // -1 bottom row first, +1 top row first
};

// The stored form from the header alone (codec table: describe).
ErrorCode describeBmp(const ByteSource& source, StoredForm& form);

}  // namespace graphics
