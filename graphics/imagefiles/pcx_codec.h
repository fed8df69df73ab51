// PCX pictures: version 5 with 8 bits per plane, one plane (Indexed8 with a
// 256-colour table at the end of the file) or three planes (Bgr24); read also
// in the 2- to 16-colour forms of every version, as Indexed8.
#pragma once

#include <cstdint>
#include <cstdio>

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_codec.h"
#include "graphics/imagefiles/picture_stored_form.h"

namespace graphics {

class PcxCodec : public ImageCodec {
public:
    // With reading set, reads the file into raster; otherwise writes raster to
    // the file. The outcome goes to result. The codec owns the stream.
    PcxCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading);

private:
    ErrorCode read(RasterInfo& raster);
    ErrorCode write(const RasterInfo& raster);

    uint8_t encoding = 0;  // header's encoding byte: 0 = plain rows, else run-length coded
};

// The stored form from the header alone (codec table: describe).
ErrorCode describePcx(const ByteSource& source, StoredForm& form);

}  // namespace graphics
