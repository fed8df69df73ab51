// TGA (Truevision Targa) pictures, uncompressed or run-length coded, either
// origin. Reading: colour-mapped 8-bit and grey as Indexed8; 16-bit as Rgb555
// when it is exactly 5-5-5 (no alpha in use), 24-bit, 32-bit and 16-bit with
// alpha as Bgr24 with the alpha laid over black. Writing: Indexed8 with a
// 256-colour map, Rgb555 as 16 bits and Bgr24 as 24 bits, run-length coded,
// top row first.
#pragma once

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_codec.h"
#include "graphics/imagefiles/picture_stored_form.h"

namespace graphics {

class TgaCodec : public ImageCodec {
public:
    // With reading set, reads the file into raster; otherwise writes raster to
    // the file. The outcome goes to result. The codec owns the stream.
    TgaCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading);

private:
    ErrorCode read(RasterInfo& raster);
    ErrorCode write(const RasterInfo& raster);
};

// The stored form from the header alone (codec table: describe).
ErrorCode describeTga(const ByteSource& source, StoredForm& form);

}  // namespace graphics
