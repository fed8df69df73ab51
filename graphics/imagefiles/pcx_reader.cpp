// Reading PCX files.
#include "graphics/imagefiles/pcx_codec.h"

namespace graphics {

ErrorCode PcxCodec::read(RasterInfo&) { return ErrorCode::BadFormat; }

}  // namespace graphics
