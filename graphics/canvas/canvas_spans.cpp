// Remapped, blended and scaled image draws: the row loops of Canvas and the
// generic span operations they call once per row.
#include "graphics/canvas/canvas.h"

namespace graphics {

void Canvas::drawRemapped(const RasterInfo&, int32_t, int32_t, const uint8_t*) {}

void Canvas::remapSpan(const RowSpan&, const uint8_t*) {}

void Canvas::drawBlended(const RasterInfo&, int32_t, int32_t, const ColorRemapSet&) {}

void Canvas::blendSpan(const RowSpan&, const ColorRemapSet&) {}

void Canvas::scaleSpanIndexed8(const ScaledSpan&) {}

void Canvas::scaleSpanRgb555(const ScaledSpan&) {}

void Canvas::scaleSpanBgr24(const ScaledSpan&) {}

void Canvas::scaleSpanRemapped(const ScaledSpan&, const uint8_t*) {}

void Canvas::scaleSpanBlended(const ScaledSpan&, const ColorRemapSet&) {}

void Canvas::drawImageRemapped(const RasterInfo&, int32_t, int32_t, const uint8_t*) {}

void Canvas::drawImageRemappedClipped(const RasterInfo&, int32_t, int32_t, const uint8_t*) {}

void Canvas::drawImageBlended(const RasterInfo&, int32_t, int32_t, const ColorRemapSet&) {}

void Canvas::drawImageBlendedClipped(const RasterInfo&, int32_t, int32_t, const ColorRemapSet&) {}

void Canvas::drawImageScaled(const RasterInfo&, Rect) {}

void Canvas::drawImageScaledRemapped(const RasterInfo&, Rect, const uint8_t*) {}

void Canvas::drawImageScaledBlended(const RasterInfo&, Rect, const ColorRemapSet&) {}

}  // namespace graphics
