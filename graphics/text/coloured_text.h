// Text in a chosen colour: a font's glyphs drawn with every set pixel in the
// canvas's current colour, or each pixel through a remap table.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/text/bitmap_font.h"

namespace graphics {

// Layout, clipping and measuring are those of drawText and drawTextClipped:
// (x, y) is on the base line of the first line, a newline starts the next.
//
// Colored: every pixel of a glyph that is not 0 (not all zero bytes for 16-
// and 24-bit glyphs) is drawn in the current colour, so one font writes in
// any colour: setColorIndex on an indexed canvas, setColorRaw (or the other
// set-colour calls) on a 16- or 24-bit one. The glyphs' own values do not
// matter.
void drawGlyphColored(Canvas& canvas, uint8_t code, const BitmapFont& font, int32_t x, int32_t y);
void drawGlyphColoredClipped(Canvas& canvas, uint8_t code, const BitmapFont& font, int32_t x, int32_t y);
void drawTextColored(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y);
void drawTextColoredClipped(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y);

// Remapped: glyph value v drawn as table[v] (256 entries), value 0 still
// transparent, as drawImageRemapped draws; Indexed8 glyphs only.
void drawTextRemapped(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y,
                      const uint8_t* table);
void drawTextRemappedClipped(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y,
                             const uint8_t* table);

}  // namespace graphics
