// GlyphSet: finding glyphs, the metrics of glyph 0, and measuring text.
#include "graphics/canvas/glyph_set.h"

#include <algorithm>

namespace graphics {

namespace {

constexpr char newline = 10;

// Measured sizes are signed 16-bit; a text too wide or too tall for that stops
// at the largest value instead of wrapping round to a negative size.
int16_t clampedSize(int32_t value) { return static_cast<int16_t>(std::min<int32_t>(value, INT16_MAX)); }

}  // namespace

void GlyphSet::takeMetricsFromGlyphs() {
    const RasterImage* first = imageAt(0);
    if (!first) return;
    lineHeight = first->height;
    baseline = first->hotY;
    maxWidth = first->width;
    for (int i = 1; const RasterImage* glyph = imageAt(i); ++i) maxWidth = std::max(maxWidth, glyph->width);
}

const RasterImage* GlyphSet::glyphFor(uint8_t code) const { return imageAt(int{code} - firstChar); }

int32_t GlyphSet::advanceOf(uint8_t code) const {
    const RasterImage* glyph = glyphFor(code);
    return glyph ? glyph->width : 0;
}

void GlyphSet::measureText(const char* text, int16_t& width, int16_t& height, int32_t maxChars) const {
    int32_t widest = 0;
    int32_t tall = lineHeight;
    int32_t line = 0;
    for (int32_t i = 0; text && i < maxChars && text[i] != 0; ++i) {
        if (text[i] == newline) {
            widest = std::max(widest, line);
            line = 0;
            tall = std::min<int32_t>(tall + lineHeight, INT16_MAX);
        } else {
            line = std::min<int32_t>(line + advanceOf(static_cast<uint8_t>(text[i])), INT16_MAX);
        }
    }
    width = clampedSize(std::max(widest, line));
    height = clampedSize(tall);
}

int16_t GlyphSet::measureLine(const char* text, int32_t maxChars) const {
    int32_t line = 0;
    for (int32_t i = 0; text && i < maxChars && text[i] != 0 && text[i] != newline; ++i) {
        line = std::min<int32_t>(line + advanceOf(static_cast<uint8_t>(text[i])), INT16_MAX);
    }
    return clampedSize(line);
}

}  // namespace graphics
