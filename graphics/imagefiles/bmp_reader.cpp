// Reading bitmap files.
#include "graphics/imagefiles/bmp_codec.h"

namespace graphics {

ErrorCode BmpCodec::read(RasterInfo&) { return ErrorCode::BadFormat; }

}  // namespace graphics
