// BitmapFont: a proportional font whose glyphs are cells cut from a sheet
// picture, one per character code of a consecutive run.
#pragma once

#include <cstdint>

#include "graphics/canvas/glyph_set.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

class Palette;

// The sheet holds one cell per character, each inside a one-pixel frame of
// frameColor (a pixel value in the sheet's own form), read row by row and left to right from firstChar on. A gap in the
// right edge of the first cell's frame marks the baseline. Glyphs are
// transparent: their pixel value 0 is not drawn. Finding, measuring and
// drawing glyphs are the GlyphSet's.
class BitmapFont : public GlyphSet {
public:
    // Loads the sheet from a picture file and reports the loader's code through
    // error; on a failure the font is empty with all metrics 0. The sheet's
    // pixels are freed once cut; its colour table is kept by the font for as long
    // as the glyphs exist, because they refer to it.
    BitmapFont(const char* fileName, uint32_t frameColor, int16_t firstChar, ErrorCode& error);
    // Cuts the glyphs from a sheet that stays the caller's. The glyphs own their
    // pixels but share the sheet's palette pointer, so that palette must outlive
    // the font (or be none).
    BitmapFont(const RasterInfo& sheet, uint32_t frameColor, int16_t firstChar);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

private:
    void cutGlyphs(const RasterInfo& sheet, uint32_t frameColor);

    Palette* ownedPalette = nullptr;  // the loaded sheet's colour table, when the font loaded it
};

}  // namespace graphics
