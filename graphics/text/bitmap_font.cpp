// BitmapFont: cutting the glyphs from the sheet, the metrics of glyph 0, and
// measuring text.
#include "graphics/text/bitmap_font.h"

#include <algorithm>
#include <cstdint>

#include "graphics/anim/cell_extractor.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"

namespace graphics {

namespace {

constexpr int16_t initialSlots = 16;
// The most slots an image list can grow to.
constexpr int maxGlyphs = 32752;
constexpr char newline = 10;

// Measured sizes are signed 16-bit; a text too wide or too tall for that stops
// at the largest value instead of wrapping round to a negative size.
int16_t clampedSize(int32_t value) { return static_cast<int16_t>(std::min<int32_t>(value, INT16_MAX)); }

}  // namespace

BitmapFont::BitmapFont(const char* fileName, uint32_t frameColor, int16_t firstChar, ErrorCode& error)
    : ImageList(initialSlots), firstChar(firstChar) {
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
    : ImageList(initialSlots), firstChar(firstChar) {
    error = cutGlyphs(sheet, frameColor);
}

BitmapFont::BitmapFont(const RasterInfo& sheet, uint32_t frameColor, int16_t firstChar)
    : ImageList(initialSlots), firstChar(firstChar) {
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

    const RasterImage* first = imageAt(0);
    if (!first) return ErrorCode::Ok;
    lineHeight = first->height;
    baseline = first->hotY;
    maxWidth = first->width;
    for (int i = 1; const RasterImage* glyph = imageAt(i); ++i) maxWidth = std::max(maxWidth, glyph->width);
    return ErrorCode::Ok;
}

const RasterImage* BitmapFont::glyphFor(uint8_t code) const { return imageAt(int{code} - firstChar); }

int32_t BitmapFont::advanceOf(uint8_t code) const {
    const RasterImage* glyph = glyphFor(code);
    return glyph ? glyph->width : 0;
}

void BitmapFont::measureText(const char* text, int16_t& width, int16_t& height, int32_t maxChars) const {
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

int16_t BitmapFont::measureLine(const char* text, int32_t maxChars) const {
    int32_t line = 0;
    for (int32_t i = 0; text && i < maxChars && text[i] != 0 && text[i] != newline; ++i) {
        line = std::min<int32_t>(line + advanceOf(static_cast<uint8_t>(text[i])), INT16_MAX);
    }
    return clampedSize(line);
}

}  // namespace graphics
