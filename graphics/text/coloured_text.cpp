// Coloured and remapped text: glyph by glyph, each visible glyph row cut to
// its runs of set pixels. On Canvas8 the colour is stored straight into the
// row; other surfaces get each run as one hLine.
#include "graphics/text/coloured_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/glyph_layout.h"

namespace graphics {

namespace {

// Bytes per glyph pixel, used as the step through a row. A format not listed gives 0, on which
// colourGlyph draws nothing.
int pixelBytesOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Indexed8: return 1;
        case PixelFormat::Rgb555: return 2;
        case PixelFormat::Bgr24: return 3;
        default: return 0;
    }
}

// The glyph's pixels that fall inside area, with its top-left at (left, top).
void colourGlyph(Canvas& canvas, Canvas8* direct, const Rect& area, const RasterInfo& glyph, int64_t left,
                 int64_t top) {
    const int bytes = pixelBytesOf(glyph.format);
    if (bytes == 0 || glyph.pixels == nullptr) return;
    // The visible part as half-open ranges in the glyph's own columns and rows. With area.left 0,
    // left -3 and a width of 8, c0 is 3, so columns 3 to 7 land on canvas columns 0 to 4. The
    // 64-bit sums keep positions near the int32 limits from overflowing.
    const int64_t c0 = std::max<int64_t>(0, area.left - left);
    const int64_t c1 = std::min<int64_t>(glyph.width, area.right - left);
    const int64_t r0 = std::max<int64_t>(0, area.top - top);
    const int64_t r1 = std::min<int64_t>(glyph.height, area.bottom - top);
    if (c0 >= c1 || r0 >= r1) return;
    // Only one-byte glyphs take this path; wider ones on a Canvas8 go through hLine below. The
    // stores are bounded by area alone, so area has to lie within the raster.
    if (direct != nullptr && bytes == 1) {
        const auto colour = static_cast<uint8_t>(direct->getColorRaw());
        const RasterInfo& raster = direct->raster;
        // The colour repeated in all eight bytes: 0x2A becomes 0x2A2A2A2A2A2A2A2A.
        const uint64_t paint = 0x0101010101010101ull * colour;
        for (int64_t i = r0; i < r1; ++i) {
            const uint8_t* __restrict source = glyph.pixels + static_cast<intptr_t>(i) * glyph.pitch;
            uint8_t* __restrict target = raster.pixels + static_cast<intptr_t>(top + i) * raster.pitch + left;
            int64_t j = c0;
            // Eight pixels at a time in a register, no branch: 0x80 marks each
            // set byte, spread to 0xFF, selects the colour over the canvas.
            for (; j + 8 <= c1; j += 8) {
                // memcpy allows any alignment, and since loads and store share one byte order, the
                // result does not depend on it.
                uint64_t ink, old;
                std::memcpy(&ink, source + j, 8);
                std::memcpy(&old, target + j, 8);
                // Adding 0x7F to the low seven bits carries into bit 7 when any of them is set,
                // and at most reaches 0xFE, so no byte spills into the next. The OR catches values
                // with only the top bit: 0x01 gives 0x80, 0x80 gives 0x80, 0x00 gives 0.
                const uint64_t set =
                    (((ink & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | ink) & 0x8080808080808080ull;
                const uint64_t take = (set >> 7) * 0xFF;
                const uint64_t merged = (paint & take) | (old & ~take);
                std::memcpy(target + j, &merged, 8);
            }
            // The last columns, fewer than eight, go one by one, as a whole word would write past
            // c1.
            for (; j < c1; ++j) target[j] = source[j] != 0 ? colour : target[j];
        }
        return;
    }
    for (int64_t i = r0; i < r1; ++i) {
        const uint8_t* source = glyph.pixels + static_cast<intptr_t>(i) * glyph.pitch;
        // A pixel counts as set when any of its bytes is non-zero, so a 24-bit 00 00 01 is drawn.
        auto set = [&](int64_t j) {
            const uint8_t* p = source + j * bytes;
            for (int k = 0; k < bytes; ++k) {
                if (p[k] != 0) return true;
            }
            return false;
        };
        for (int64_t j = c0; j < c1;) {
            if (!set(j)) {
                ++j;
                continue;
            }
            // end is one past the run and stops at c1: set pixels 0 1 1 0 1 give the runs [1, 3)
            // and [4, 5).
            int64_t end = j + 1;
            while (end < c1 && set(end)) ++end;
            // The casts lose nothing, since clipping has already brought row and columns inside
            // area.
            canvas.hLine(static_cast<int32_t>(top + i), static_cast<int32_t>(left + j),
                         static_cast<int32_t>(left + end));
            j = end;
        }
    }
}

Rect rasterArea(const Canvas& canvas) { return Rect{0, 0, canvas.raster.width, canvas.raster.height}; }

// y is the base line, so the glyph's top lies font.baseline rows above it. A code without a glyph
// draws nothing.
void glyphIn(Canvas& canvas, Canvas8* direct, const Rect& area, uint8_t code, const BitmapFont& font, int32_t x,
             int32_t y) {
    if (const RasterImage* glyph = font.glyphFor(code)) {
        colourGlyph(canvas, direct, area, *glyph, x, int64_t{y} - font.baseline);
    }
}

}  // namespace

// The cast gives null for any canvas that is not a Canvas8, which selects the hLine path.
void drawGlyphColored(Canvas& canvas, uint8_t code, const BitmapFont& font, int32_t x, int32_t y) {
    glyphIn(canvas, dynamic_cast<Canvas8*>(&canvas), rasterArea(canvas), code, font, x, y);
}

void drawGlyphColoredClipped(Canvas& canvas, uint8_t code, const BitmapFont& font, int32_t x, int32_t y) {
    glyphIn(canvas, dynamic_cast<Canvas8*>(&canvas), canvas.clip, code, font, x, y);
}

void drawTextColored(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y) {
    // Cast and area are found once for the whole text, not again for each glyph.
    Canvas8* direct = dynamic_cast<Canvas8*>(&canvas);
    const Rect area = rasterArea(canvas);
    glyph_layout::forEachGlyph(text, font, x, y, [&](uint8_t code, int32_t pen, int32_t base) {
        glyphIn(canvas, direct, area, code, font, pen, base);
    });
}

void drawTextColoredClipped(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y) {
    Canvas8* direct = dynamic_cast<Canvas8*>(&canvas);
    // The same rectangle limits both the layout and the pixels of each glyph.
    const Rect area = canvas.clip;
    glyph_layout::forEachGlyphClipped(text, font, x, y, area, [&](uint8_t code, int32_t pen, int32_t base) {
        glyphIn(canvas, direct, area, code, font, pen, base);
    });
}

void drawTextRemapped(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y,
                      const uint8_t* table) {
    glyph_layout::forEachGlyph(text, font, x, y, [&](uint8_t code, int32_t pen, int32_t base) {
        if (const RasterImage* glyph = font.glyphFor(code)) {
            canvas.drawImageRemapped(*glyph, pen, base - font.baseline, table);
        }
    });
}

void drawTextRemappedClipped(Canvas& canvas, const char* text, const BitmapFont& font, int32_t x, int32_t y,
                             const uint8_t* table) {
    glyph_layout::forEachGlyphClipped(text, font, x, y, canvas.clip, [&](uint8_t code, int32_t pen, int32_t base) {
        const RasterImage* glyph = font.glyphFor(code);
        // Taken in 64 bits because a base line near the int32 minimum can put the top below it:
        // -2147483640 with a baseline of 12 gives -2147483652. Such a glyph is skipped, as the
        // cast could not hold its position.
        const int64_t top = int64_t{base} - font.baseline;
        if (glyph && top >= std::numeric_limits<int32_t>::min()) {
            canvas.drawImageRemappedClipped(*glyph, pen, static_cast<int32_t>(top), table);
        }
    });
}

}  // namespace graphics
