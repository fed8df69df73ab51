// Text drawn glyph by glyph from a bitmap font through the image draws.
#include "graphics/canvas/canvas.h"

namespace graphics {

void Canvas::drawGlyph(uint8_t, const BitmapFont&, int32_t, int32_t) {}

void Canvas::drawGlyphClipped(uint8_t, const BitmapFont&, int32_t, int32_t) {}

void Canvas::drawText(const char*, const BitmapFont&, int32_t, int32_t) {}

void Canvas::drawTextClipped(const char*, const BitmapFont&, int32_t, int32_t) {}

}  // namespace graphics
