// Text drawn glyph by glyph from a bitmap font through the image draws.
#include <cstdint>
#include <limits>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/glyph_set.h"

namespace graphics {

namespace {

constexpr char newline = 10;

}  // namespace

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
    if (!text) return;
    int32_t pen = x;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == newline) {
            pen = x;
            y += font.lineHeight;
            continue;
        }
        const auto code = static_cast<uint8_t>(*p);
        drawGlyph(code, font, pen, y);
        pen += font.advanceOf(code);
    }
}

void Canvas::drawTextClipped(const char* text, const GlyphSet& font, int32_t x, int32_t y) {
    if (!text) return;
    // Lines below the clip are never reached, and lines above it are stepped over
    // without looking at their glyphs, so a long text costs only its visible
    // lines. Worked in 64 bits so that any starting position is safe.
    int64_t base = y;
    if (base - font.baseline >= clip.bottom) return;
    const char* p = text;
    while (base + font.lineHeight - font.baseline < clip.top) {
        while (*p != 0 && *p != newline) ++p;
        if (*p == 0) return;
        ++p;
        base += font.lineHeight;
    }
    // From here on the base line lies within a line's height of the clip, and
    // the pen stops at the clip's right edge, so both fit 32 bits.
    int32_t pen = x;
    for (; *p != 0; ++p) {
        if (*p == newline) {
            pen = x;
            base += font.lineHeight;
            if (base - font.baseline >= clip.bottom) return;
            continue;
        }
        if (pen >= clip.right) {
            // Pens only move right within a line, so the rest of it is hidden.
            while (p[1] != 0 && p[1] != newline) ++p;
            continue;
        }
        const auto code = static_cast<uint8_t>(*p);
        drawGlyphClipped(code, font, pen, static_cast<int32_t>(base));
        pen += font.advanceOf(code);
    }
}

}  // namespace graphics
