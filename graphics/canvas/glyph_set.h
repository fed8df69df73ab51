// GlyphSet: what a canvas draws text with — one glyph image per character code
// of a consecutive run, and the line metrics taken from the first glyph. Fonts
// (BitmapFont) are glyph sets that cut their glyphs from sheet pictures.
#pragma once

#include <cstdint>

#include "graphics/core/image_list.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// A code that has no glyph (outside the run, or an empty slot) is invisible and
// zero-wide, both when measured and when drawn, so measuring and drawing always
// agree. Newline (10) is never a glyph: it starts a new line.
class GlyphSet : public ImageList {
public:
    // The glyph of an unsigned 8-bit code, or null when it has none.
    const RasterImage* glyphFor(uint8_t code) const;
    // The width of a code's glyph; 0 for a code without one.
    int32_t advanceOf(uint8_t code) const;

    // The size of the text block of at most maxChars characters (newlines
    // count): the widest line, and lineHeight times the number of lines.
    void measureText(const char* text, int16_t& width, int16_t& height, int32_t maxChars) const;
    // The width of the first line of at most maxChars characters.
    int16_t measureLine(const char* text, int32_t maxChars) const;

    int16_t firstChar;
    int16_t lineHeight = 0;  // height of glyph 0; from one baseline to the next
    int16_t baseline = 0;    // rows from the top of every glyph down to its baseline
    int16_t maxWidth = 0;    // widest glyph in the unbroken run from slot 0

protected:
    GlyphSet(int16_t initialSlots, int16_t firstChar) : ImageList(initialSlots), firstChar(firstChar) {}
    // Sets the metrics from the glyphs now held (all 0 without glyph 0).
    void takeMetricsFromGlyphs();
};

}  // namespace graphics
