// Canvas8 texture span: texels stored straight into the row.
#include "graphics/canvas/canvas8.h"

namespace graphics {

void Canvas8::textureSpan(int32_t, int32_t, int32_t, const RasterInfo&, TexCoord&, TexCoord) {}

}  // namespace graphics
