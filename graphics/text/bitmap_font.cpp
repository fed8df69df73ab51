// BitmapFont: cutting the glyphs from the sheet.
#include "graphics/text/bitmap_font.h"

#include <cstdint>

#include "graphics/anim/cell_extractor.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"

namespace graphics {

namespace {

constexpr int16_t initialSlots = 16;
// The most slots an image list can grow to.
constexpr int maxGlyphs = 32752;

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
    error = cutGlyphs(sheet, frameColor);
    RasterInfo::freePixels(sheet.pixels);
}

BitmapFont::BitmapFont(const RasterInfo& sheet, uint32_t frameColor, int16_t firstChar, ErrorCode& error)
    : GlyphSet(initialSlots, firstChar) {
    error = cutGlyphs(sheet, frameColor);
}

BitmapFont::BitmapFont(const RasterInfo& sheet, uint32_t frameColor, int16_t firstChar)
    : GlyphSet(initialSlots, firstChar) {
    cutGlyphs(sheet, frameColor);
}

BitmapFont::~BitmapFont() { delete ownedPalette; }

ErrorCode BitmapFont::cutGlyphs(const RasterInfo& sheet, uint32_t frameColor) {
    ErrorCode result = ErrorCode::Ok;
    int count = 0;
    {
        CellExtractor extractor(sheet, frameColor);
        count = extractor.extractImages(*this, 1, maxGlyphs, result);
        // A list cannot hold more glyphs than this; a sheet with more is cut short.
        RasterImage more;
        if (result == ErrorCode::Ok && count == maxGlyphs && extractor.nextCell(more, 1)) {
            result = ErrorCode::LimitExceeded;
        }
    }
    if (result != ErrorCode::Ok) {
        // Some of the glyphs would be a font that silently lacks the rest.
        for (int i = 0; i < count; ++i) releaseImage(i);
        return result;
    }
    takeMetricsFromGlyphs();
    return ErrorCode::Ok;
}

}  // namespace graphics
