// The built-in fonts: glyphs made from the generated cell data, with a colour
// table whose entry 255 is white so that they show on every surface.
#include <algorithm>
#include <new>

#include "graphics/core/palette.h"
#include "graphics/text/bitmap_font.h"
#include "graphics/text/builtin_font_data.h"

namespace graphics {

namespace {

constexpr int firstCode = 32;
constexpr int lastCode = 255;
constexpr uint8_t ink = 255;

bool hasGlyph(int code) { return code < 127 || code >= 160; }

// Columns of a cell that hold ink: first and last, or first > last when none.
void inkColumns(const uint8_t* rows, int height, int& first, int& last) {
    uint8_t any = 0;
    for (int r = 0; r < height; ++r) any |= rows[r];
    first = 8;
    last = -1;
    for (int c = 0; c < 8; ++c) {
        if (any & (0x80 >> c)) {
            first = std::min(first, c);
            last = c;
        }
    }
}

}  // namespace

BitmapFont::BitmapFont(BuiltinFont which, ErrorCode& error) : GlyphSet(16, firstCode) {
    error = ErrorCode::OutOfMemory;
    const bool tall = which == BuiltinFont::Fixed8x16 || which == BuiltinFont::Proportional8x16;
    const bool proportional = which == BuiltinFont::Proportional8x8 || which == BuiltinFont::Proportional8x16;
    const BuiltinFontData& data = tall ? builtinFont8x16 : builtinFont8x8;
    const int height = data.cellHeight;

    ownedPalette = new (std::nothrow) Palette();
    if (ownedPalette == nullptr) return;
    ColourTriple colours[256] = {};
    colours[ink] = ColourTriple{255, 255, 255};
    ownedPalette->setColours(colours, 0, 256);

    bool complete = false;
    for (int code = firstCode; code <= lastCode; ++code) {
        if (!hasGlyph(code)) continue;
        const uint8_t* rows = data.rows + static_cast<size_t>(code - firstCode) * height;
        int left = 0;
        int width = 8;
        if (proportional) {
            int first = 0;
            int last = 0;
            inkColumns(rows, height, first, last);
            if (first > last) {
                // Blank glyphs (the spaces) are as wide as a narrow letter.
                first = 0;
                last = tall ? 2 : 1;
            }
            left = first;
            width = last - first + 2;  // one blank column after the ink
        }
        RasterImage glyph(nullptr, PixelFormat::Indexed8, 1, static_cast<int16_t>(width), static_cast<int16_t>(height));
        if (glyph.pixels == nullptr) break;
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const int column = left + c;
                const bool set = column < 8 && (rows[r] & (0x80 >> column)) != 0;
                glyph.pixels[r * glyph.pitch + c] = set ? ink : 0;
            }
        }
        glyph.palette = ownedPalette;
        glyph.hotY = data.baseline;
        if (setImage(glyph, false, code - firstCode) != ErrorCode::Ok) {
            RasterInfo::freePixels(glyph.pixels);
            break;
        }
        if (code == lastCode) complete = true;
    }
    takeMetricsFromGlyphs();
    if (complete) error = ErrorCode::Ok;
}

}  // namespace graphics
