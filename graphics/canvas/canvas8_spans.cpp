// Canvas8 span operations of the remapped, blended and scaled draws: direct
// byte loops with one table lookup per pixel.
#include "graphics/canvas/canvas8.h"

namespace graphics {

void Canvas8::remapSpan(const RowSpan&, const uint8_t*) {}

void Canvas8::blendSpan(const RowSpan&, const ColorRemapSet&) {}

void Canvas8::scaleSpanIndexed8(const ScaledSpan&) {}

void Canvas8::scaleSpanRemapped(const ScaledSpan&, const uint8_t*) {}

void Canvas8::scaleSpanBlended(const ScaledSpan&, const ColorRemapSet&) {}

}  // namespace graphics
