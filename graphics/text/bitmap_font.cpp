// BitmapFont: cutting the glyphs from the sheet.
#include "graphics/text/bitmap_font.h"

#include <cstdint>

#include "graphics/anim/cell_extractor.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"

namespace graphics {

namespace {

constexpr int16_t initialSlots = 16;
constexpr int maxGlyphs = 32767;

}  // namespace

BitmapFont::BitmapFont(const char* fileName, uint32_t frameColor, int16_t firstChar, ErrorCode& error)
    : GlyphSet(initialSlots, firstChar) {
    RasterInfo sheet;
    error = loadImageFile(fileName, sheet);
    if (error != ErrorCode::Ok) {
        // A failed load hands back no pixels and no palette, except that a file
        // that could not be opened leaves the descriptor untouched (all null).
        return;
    }
    // The glyphs keep pointing at the sheet's colour table, so the font keeps it.
    ownedPalette = sheet.palette;
    cutGlyphs(sheet, frameColor);
    RasterInfo::freePixels(sheet.pixels);
}

BitmapFont::BitmapFont(const RasterInfo& sheet, uint32_t frameColor, int16_t firstChar)
    : GlyphSet(initialSlots, firstChar) {
    cutGlyphs(sheet, frameColor);
}

BitmapFont::~BitmapFont() { delete ownedPalette; }

void BitmapFont::cutGlyphs(const RasterInfo& sheet, uint32_t frameColor) {
    int count = 0;
    {
        CellExtractor extractor(sheet, frameColor);
        count = extractor.extractImages(*this, 1, maxGlyphs);
    }
    // When memory ran out, the slot after the last glyph may hold an image
    // without pixels; a glyph that cannot be drawn is no glyph.
    releaseImage(count);
    takeMetricsFromGlyphs();
}

}  // namespace graphics
