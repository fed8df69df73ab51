// BitmapFont: a proportional font whose glyphs are cells cut from a sheet
// picture, one per character code of a consecutive run.
#pragma once

#include <cstdint>

#include "graphics/canvas/glyph_set.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

class Palette;

// The fonts compiled into the library, covering printable ASCII (32 .. 126)
// and Latin-1 (160 .. 255); codes 127 .. 159 have no glyph. Glyph pixels are
// 255 (white in the display's reserved colours) on 0.
enum class BuiltinFont : uint8_t {
    Fixed8x8,          // every glyph 8 x 8, base line 7 rows down
    Fixed8x16,         // every glyph 8 x 16, base line 13 rows down
    Proportional8x8,   // the 8 x 8 glyphs cut to their ink plus one column
    Proportional8x16,  // the same of the 8 x 16 ones
};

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
    // One of the built-in fonts, made from the library's own data; the metrics
    // follow the same rules as for a cut sheet. OutOfMemory leaves the glyphs
    // made so far (none when even the first failed).
    BitmapFont(BuiltinFont which, ErrorCode& error);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

private:
    void cutGlyphs(const RasterInfo& sheet, uint32_t frameColor);

    Palette* ownedPalette = nullptr;  // the loaded sheet's colour table, when the font loaded it
};

}  // namespace graphics
