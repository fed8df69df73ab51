// saveImageFile and its writing table.
#include "graphics/imagefiles/image_file.h"

namespace graphics {

ErrorCode saveImageFile(const char*, const RasterInfo&) { return ErrorCode::BadFileName; }

}  // namespace graphics
