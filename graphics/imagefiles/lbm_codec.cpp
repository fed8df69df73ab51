// LbmCodec: the constructor does the whole load.
#include "graphics/imagefiles/lbm_codec.h"

namespace graphics {

LbmCodec::LbmCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading) : ImageCodec(source) {
    result = reading ? read(raster) : ErrorCode::BadFormat;
}

}  // namespace graphics
