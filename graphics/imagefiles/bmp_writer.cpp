// Writing bitmap files.
#include "graphics/imagefiles/bmp_codec.h"

namespace graphics {

ErrorCode BmpCodec::write(const RasterInfo&) { return ErrorCode::BadFormat; }

}  // namespace graphics
