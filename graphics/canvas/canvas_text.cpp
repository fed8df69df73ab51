// Text drawn glyph by glyph from a bitmap font through the image draws.
#include <cstdint>
#include <limits>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/glyph_layout.h"
#include "graphics/canvas/glyph_set.h"

namespace graphics {

void Canvas::drawGlyph(uint8_t code, const GlyphSet& font, int32_t x, int32_t y) {
    if (const RasterImage* glyph = font.glyphFor(code)) drawImage(*glyph, x, y - font.baseline);
}

void Canvas::drawGlyphClipped(uint8_t code, const GlyphSet& font, int32_t x, int32_t y) {
    const RasterImage* glyph = font.glyphFor(code);
    // Any position is allowed here; a top beyond the coordinate range lies
    // above every clip.
    const int64_t top = int64_t{y} - font.baseline;
    if (glyph && top >= std::numeric_limits<int32_t>::min()) drawImageClipped(*glyph, x, static_cast<int32_t>(top));
}

void Canvas::drawText(const char* text, const GlyphSet& font, int32_t x, int32_t y) {
    glyph_layout::forEachGlyph(text, font, x, y,
                               [&](uint8_t code, int32_t pen, int32_t base) { drawGlyph(code, font, pen, base); });
}

// Lines below the clip are never reached, and lines above it are stepped over
// without looking at their glyphs, so a long text costs only its visible lines.
void Canvas::drawTextClipped(const char* text, const GlyphSet& font, int32_t x, int32_t y) {
    glyph_layout::forEachGlyphClipped(text, font, x, y, clip, [&](uint8_t code, int32_t pen, int32_t base) {
        drawGlyphClipped(code, font, pen, base);
    });
}

}  // namespace graphics
