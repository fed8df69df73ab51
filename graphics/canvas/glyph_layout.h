// Where each glyph of a text goes: the rules drawText and drawTextClipped
// follow, shared with the text draws of other colours.
#pragma once

#include <cstdint>

#include "graphics/canvas/glyph_set.h"
#include "graphics/core/rect.h"

namespace graphics::glyph_layout {

constexpr char newline = 10;

// glyph(code, pen, baseline) for every character but newlines; the pen starts
// at x, a newline brings it back and moves the base line down one line.
template <typename Glyph>
void forEachGlyph(const char* text, const GlyphSet& font, int32_t x, int32_t y, Glyph glyph) {
    if (!text) return;
    int32_t pen = x;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == newline) {
            pen = x;
            y += font.lineHeight;
            continue;
        }
        const auto code = static_cast<uint8_t>(*p);
        glyph(code, pen, y);
        pen += font.advanceOf(code);
    }
}

// The same for the glyphs that can reach clip: lines above it are stepped over
// without looking at their glyphs, drawing stops below it, and the rest of a
// line is skipped once the pen passes its right edge.
template <typename Glyph>
void forEachGlyphClipped(const char* text, const GlyphSet& font, int32_t x, int32_t y, const Rect& clip, Glyph glyph) {
    if (!text) return;
    int64_t base = y;
    if (base - font.baseline >= clip.bottom) return;
    const char* p = text;
    while (base + font.lineHeight - font.baseline < clip.top) {
        while (*p != 0 && *p != newline) ++p;
        if (*p == 0) return;
        ++p;
        base += font.lineHeight;
    }
    int32_t pen = x;
    for (; *p != 0; ++p) {
        if (*p == newline) {
            pen = x;
            base += font.lineHeight;
            if (base - font.baseline >= clip.bottom) return;
            continue;
        }
        if (pen >= clip.right) {
            while (p[1] != 0 && p[1] != newline) ++p;
            continue;
        }
        const auto code = static_cast<uint8_t>(*p);
        glyph(code, pen, static_cast<int32_t>(base));
        pen += font.advanceOf(code);
    }
}

}  // namespace graphics::glyph_layout
