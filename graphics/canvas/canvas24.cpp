// Canvas24 direct operations: pixel access, runs and fills, image draws and
// the remapped, scaled and texture spans, each walking the pixels in memory
// from one computed address. Callers keep every pixel touched inside the
// raster, as for every unclipped operation.
#include "graphics/canvas/canvas24.h"

#include <cstring>

#include "graphics/canvas/direct_pixels.h"
#include "graphics/canvas/texture_runs.h"

namespace graphics {

// Byte 3 of color is never drawn.
ColourTriple Canvas24::colourTriple() const {
    return ColourTriple{static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color >> 16)};
}

void Canvas24::plot(int32_t x, int32_t y) { Bgr24Pixels::store(pixelAt(x, y), colourTriple()); }

void Canvas24::putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) { std::memcpy(pixelAt(x, y), bgr, 3); }

void Canvas24::getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) { std::memcpy(bgrOut, pixelAt(x, y), 3); }

void Canvas24::hLine(int32_t y, int32_t x1, int32_t x2) {
    if (x1 < x2) fillPixels<Bgr24Pixels>(pixelAt(x1, y), x2 - x1, colourTriple());
}

void Canvas24::vLine(int32_t x, int32_t y1, int32_t y2) {
    if (y1 >= y2) return;
    const auto value = colourTriple();
    uint8_t* p = pixelAt(x, y1);
    for (int32_t y = y1; y < y2; ++y, p += raster.pitch) Bgr24Pixels::store(p, value);
}

void Canvas24::fillRect(Rect r) {
    const int32_t width = r.right - r.left;
    if (width <= 0 || r.bottom <= r.top) return;
    const auto value = colourTriple();
    uint8_t* p = pixelAt(r.left, r.top);
    for (int32_t row = r.top; row < r.bottom; ++row, p += raster.pitch) fillPixels<Bgr24Pixels>(p, width, value);
}

void Canvas24::textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                          TexCoord step) {
    const int32_t n = x2 - x1;
    if (n <= 0) return;
    const Palette* palette = sourcePalette(texture);
    if (palette != nullptr && isSampleableTexture(texture)) {
        uint8_t* const row = pixelAt(x1, y);
        const uint8_t* const texels = texture.pixels;
        const size_t pitch = static_cast<size_t>(texture.pitch);
        forEachTextureRun(texture, n, position, step, [&](int32_t offset, int32_t count, TexCoord at, TexCoord by) {
            // Inside a run no coordinate goes below 0 (see Canvas8::textureSpan).
            uint32_t u = static_cast<uint32_t>(at.u);
            uint32_t v = static_cast<uint32_t>(at.v);
            const uint32_t du = static_cast<uint32_t>(by.u);
            const uint32_t dv = static_cast<uint32_t>(by.v);
            uint8_t* target = row + static_cast<intptr_t>(offset) * Bgr24Pixels::bytes;
            for (int32_t i = 0; i < count; ++i, target += Bgr24Pixels::bytes, u += du, v += dv) {
                Bgr24Pixels::store(target, Bgr24Pixels::ofIndex(*palette, texels[(v >> 8) * pitch + (u >> 8)]));
            }
        });
    }
    advanceTexCoord(position, step, n);
}

void Canvas24::drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) {
    const Palette* palette = sourcePalette(image);
    if (palette == nullptr || image.width <= 0 || image.height <= 0) return;
    uint8_t* target = pixelAt(x, y);
    const uint8_t* source = image.pixels;
    const bool transparent = image.transparent != 0;
    for (int32_t i = 0; i < image.height; ++i, target += raster.pitch, source += image.pitch) {
        putIndexedRow<Bgr24Pixels>(target, source, image.width, transparent, *palette, IdentityMap{});
    }
}

void Canvas24::drawBgr24(const RasterInfo& image, int32_t x, int32_t y) {
    if (image.width <= 0 || image.height <= 0) return;
    uint8_t* target = pixelAt(x, y);
    const uint8_t* source = image.pixels;
    const bool transparent = image.transparent != 0;
    for (int32_t i = 0; i < image.height; ++i, target += raster.pitch, source += image.pitch) {
        copyNativeRow<Bgr24Pixels>(target, source, image.width, transparent);
    }
}

void Canvas24::remapSpan(const RowSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    putIndexedRow<Bgr24Pixels>(pixelAt(span.x1, span.y), span.source, n, span.transparent != 0, *span.palette,
                       [table](uint8_t v) { return table[v]; });
}

void Canvas24::scaleSpanIndexed8(const ScaledSpan& span) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    putScaledIndexedRow<Bgr24Pixels>(pixelAt(span.x1, span.y), span.row, n, span.srcX, span.stepX, span.transparent != 0,
                             *span.palette, IdentityMap{});
}

void Canvas24::scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    putScaledIndexedRow<Bgr24Pixels>(pixelAt(span.x1, span.y), span.row, n, span.srcX, span.stepX, span.transparent != 0,
                             *span.palette, [table](uint8_t v) { return table[v]; });
}

}  // namespace graphics
