// Deluxe Paint pictures (IFF ILBM, planar with 1 to 8 planes, and PBM,
// chunky), plain or ByteRun1 coded, read as Indexed8 with their CMAP colours
// (extra half-brite pictures get their darker half). Transparency is laid over
// black, as elsewhere: pixels a mask plane leaves out take the first index the
// planes cannot reach (with 8 planes, the header's transparent colour), whose
// colour is black; a transparent colour keeps its pixels and reads as black.
// Read only; HAM pictures are BadFormat.
#pragma once

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_codec.h"
#include "graphics/imagefiles/picture_stored_form.h"

namespace graphics {

class LbmCodec : public ImageCodec {
public:
    // With reading set, reads the file into raster; writing is not offered
    // (BadFormat). The outcome goes to result. The codec owns the stream.
    LbmCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading);

private:
    ErrorCode read(RasterInfo& raster);
};

// The stored form from the header alone (codec table: describe).
ErrorCode describeLbm(const ByteSource& source, StoredForm& form);

}  // namespace graphics
