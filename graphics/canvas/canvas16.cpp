// Canvas16 direct operations: pixel access, runs and fills, image draws and
// the remapped, scaled and texture spans, each walking the pixels in memory
// from one computed address. Callers keep every pixel touched inside the
// raster, as for every unclipped operation.
#include "graphics/canvas/canvas16.h"

#include <cstring>

#include "graphics/canvas/direct_pixels.h"
#include "graphics/canvas/texture_runs.h"

namespace graphics {

void Canvas16::plot(int32_t x, int32_t y) { Rgb555Pixels::store(pixelAt(x, y), color); }

void Canvas16::putPixel555(int32_t x, int32_t y, uint16_t value) { Rgb555Pixels::store(pixelAt(x, y), value); }

uint16_t Canvas16::getPixel555(int32_t x, int32_t y) { return Rgb555Pixels::load(pixelAt(x, y)); }

void Canvas16::hLine(int32_t y, int32_t x1, int32_t x2) {
    if (x1 < x2) fillPixels<Rgb555Pixels>(pixelAt(x1, y), x2 - x1, color);
}

void Canvas16::vLine(int32_t x, int32_t y1, int32_t y2) {
    if (y1 >= y2) return;
    const auto value = color;
    uint8_t* p = pixelAt(x, y1);
    for (int32_t y = y1; y < y2; ++y, p += raster.pitch) Rgb555Pixels::store(p, value);
}

void Canvas16::fillRect(Rect r) {
    const int32_t width = r.right - r.left;
    if (width <= 0 || r.bottom <= r.top) return;
    const auto value = color;
    uint8_t* p = pixelAt(r.left, r.top);
    for (int32_t row = r.top; row < r.bottom; ++row, p += raster.pitch) fillPixels<Rgb555Pixels>(p, width, value);
}

void Canvas16::textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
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
            uint8_t* target = row + static_cast<intptr_t>(offset) * Rgb555Pixels::bytes;
            for (int32_t i = 0; i < count; ++i, target += Rgb555Pixels::bytes, u += du, v += dv) {
                Rgb555Pixels::store(target, Rgb555Pixels::ofIndex(*palette, texels[(v >> 8) * pitch + (u >> 8)]));
            }
        });
    }
    advanceTexCoord(position, step, n);
}

void Canvas16::drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) {
    const Palette* palette = sourcePalette(image);
    if (palette == nullptr || image.width <= 0 || image.height <= 0) return;
    uint8_t* target = pixelAt(x, y);
    const uint8_t* source = image.pixels;
    const bool transparent = image.transparent != 0;
    for (int32_t i = 0; i < image.height; ++i, target += raster.pitch, source += image.pitch) {
        putIndexedRow<Rgb555Pixels>(target, source, image.width, transparent, *palette, IdentityMap{});
    }
}

void Canvas16::drawRgb555(const RasterInfo& image, int32_t x, int32_t y) {
    if (image.width <= 0 || image.height <= 0) return;
    uint8_t* target = pixelAt(x, y);
    const uint8_t* source = image.pixels;
    const bool transparent = image.transparent != 0;
    for (int32_t i = 0; i < image.height; ++i, target += raster.pitch, source += image.pitch) {
        copyNativeRow<Rgb555Pixels>(target, source, image.width, transparent);
    }
}

void Canvas16::remapSpan(const RowSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    putIndexedRow<Rgb555Pixels>(pixelAt(span.x1, span.y), span.source, n, span.transparent != 0, *span.palette,
                       [table](uint8_t v) { return table[v]; });
}

void Canvas16::scaleSpanIndexed8(const ScaledSpan& span) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    putScaledIndexedRow<Rgb555Pixels>(pixelAt(span.x1, span.y), span.row, n, span.srcX, span.stepX, span.transparent != 0,
                             *span.palette, IdentityMap{});
}

void Canvas16::scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    putScaledIndexedRow<Rgb555Pixels>(pixelAt(span.x1, span.y), span.row, n, span.srcX, span.stepX, span.transparent != 0,
                             *span.palette, [table](uint8_t v) { return table[v]; });
}

}  // namespace graphics
