// GIF pictures (87a and 89a). Reading gives the first frame over the whole
// logical screen as Indexed8 with its local or global colour table; the
// transparent index keeps its pixels and its colour reads as black, as
// transparency laid over black does for PNG. Writing stores an Indexed8
// picture with a global table of 256 colours, LZW coded.
#pragma once

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_codec.h"
#include "graphics/imagefiles/picture_stored_form.h"

namespace graphics {

class GifCodec : public ImageCodec {
public:
    // With reading set, reads the file into raster; otherwise writes raster to
    // the file. The outcome goes to result. The codec owns the stream.
    GifCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading);

private:
    ErrorCode read(RasterInfo& raster);
    ErrorCode write(const RasterInfo& raster);
};

// The stored form from the header alone (codec table: describe).
ErrorCode describeGif(const ByteSource& source, StoredForm& form);

}  // namespace graphics
