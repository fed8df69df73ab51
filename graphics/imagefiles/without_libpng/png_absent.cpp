// The PNG row of a build that has no libpng for its target (WebAssembly): the
// extension is known, so a PNG is told apart from a misnamed file, but it
// neither loads nor saves.
#include "graphics/imagefiles/png_codec.h"

namespace graphics {

ErrorCode PngCodec::read(RasterInfo&) { return ErrorCode::BadFormat; }

ErrorCode PngCodec::write(const RasterInfo&) { return ErrorCode::BadFormat; }

}  // namespace graphics
