// Writing PCX files.
#include "graphics/imagefiles/pcx_codec.h"

namespace graphics {

ErrorCode PcxCodec::write(const RasterInfo&) { return ErrorCode::BadFormat; }

}  // namespace graphics
