// Convex polygon fills, flat and texture-mapped, one span per row, and the
// generic texture span.
#include "graphics/canvas/canvas.h"

namespace graphics {

void Canvas::textureSpan(int32_t, int32_t, int32_t, const RasterInfo&, TexCoord&, TexCoord) {}

void Canvas::fillPolygon(const Polygon&) {}

void Canvas::fillTexturedPolygon(const Polygon&) {}

}  // namespace graphics
