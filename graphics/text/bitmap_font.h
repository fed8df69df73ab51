// BitmapFont: a proportional font whose glyphs are cells cut from a sheet
// picture, one per character code of a consecutive run.
#pragma once

#include <cstdint>

#include "graphics/anim/image_list.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

class Palette;

// The sheet holds one cell per character, each inside a one-pixel frame of
// frameColor (a pixel value in the sheet's own form), read row by row and left to right from firstChar on. A gap in the
// right edge of the first cell's frame marks the baseline. Glyphs are
// transparent: their pixel value 0 is not drawn.
//
// A code that has no glyph (outside the run, or an empty slot) is invisible and
// zero-wide, both when measured and when drawn, so measuring and drawing always
// agree. Newline (10) is never a glyph: it starts a new line.
class BitmapFont : public ImageList {
public:
    // Loads the sheet from a picture file and reports the loader's code through
    // error, or the cutting's (as for the constructor below); on a failure the
    // font is empty with all metrics 0. The sheet's pixels are freed once cut;
    // its colour table is kept by the font for as long as the glyphs exist,
    // because they refer to it.
    BitmapFont(const char* fileName, uint32_t frameColor, int16_t firstChar, ErrorCode& error);
    // Cuts the glyphs from a sheet that stays the caller's. The glyphs own their
    // pixels but share the sheet's palette pointer, so that palette must outlive
    // the font (or be none). A sheet whose cells cannot all be had (more than
    // 32752, more pixels than CellExtractor::extractImages copies, or no
    // memory) gives an empty font and the reason in error, never some glyphs.
    BitmapFont(const RasterInfo& sheet, uint32_t frameColor, int16_t firstChar, ErrorCode& error);
    // As above, for a sheet known to be good: a failure only leaves the font empty.
    BitmapFont(const RasterInfo& sheet, uint32_t frameColor, int16_t firstChar);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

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

private:
    ErrorCode cutGlyphs(const RasterInfo& sheet, uint32_t frameColor);

    Palette* ownedPalette = nullptr;  // the loaded sheet's colour table, when the font loaded it
};

}  // namespace graphics
