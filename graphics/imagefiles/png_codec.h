// PNG pictures through libpng. Reading takes every colour type and bit depth:
// palette and grey pictures of up to 8 bits become Indexed8, the rest Bgr24
// (16-bit channels reduced to 8, alpha laid over black). Writing stores Indexed8
// as a palette picture and Rgb555 and Bgr24 as 8-bit RGB.
#pragma once

#include <cstdio>

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_codec.h"
#include "graphics/imagefiles/picture_stored_form.h"

namespace graphics {

class PngCodec : public ImageCodec {
public:
    // With reading set, reads the file into raster; otherwise writes raster to
    // the file. The outcome goes to result. The codec owns the stream.
    PngCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading);

private:
    ErrorCode read(RasterInfo& raster);
    ErrorCode write(const RasterInfo& raster);
};

// The stored form from the header alone (codec table: describe).
ErrorCode describePng(const ByteSource& source, StoredForm& form);

}  // namespace graphics
