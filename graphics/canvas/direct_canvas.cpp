// DirectCanvas operations, each walking the pixels in memory from one computed
// address, and their two instances: Canvas16 over Rgb555 pixels, Canvas24 over
// Bgr24. Callers keep every pixel touched inside the raster, as for every
// unclipped operation.
#include "graphics/canvas/direct_canvas.h"

#include "graphics/canvas/canvas16_base.h"
#include "graphics/canvas/canvas24_base.h"
#include "graphics/canvas/texture_runs.h"

namespace graphics {

namespace {

// n pixels from row sampled from texture. Outside the class template, so that
// the per-run loop has internal linkage and is inlined into the span.
template <typename Px>
void putTextureRow(uint8_t* row, int32_t n, const RasterInfo& texture, const Palette& palette, TexCoord position,
                   TexCoord step) {
    const uint8_t* const texels = texture.pixels;
    const size_t pitch = static_cast<size_t>(texture.pitch);
    // The run splitter hands over stretches of the span, each with its own start coordinate and
    // step, so the inner loop needs no wrap or edge test per pixel.
    forEachTextureRun(texture, n, position, step, [&](int32_t offset, int32_t count, TexCoord at, TexCoord by) {
        // Inside a run no coordinate goes below 0 (see Canvas8::textureSpan).
        uint32_t u = static_cast<uint32_t>(at.u);
        uint32_t v = static_cast<uint32_t>(at.v);
        // A negative step becomes a large unsigned number, and adding it wraps modulo 2^32 to the
        // right result: from u = 768 a step of -256 gives 512, which is column 2 after column 3.
        const uint32_t du = static_cast<uint32_t>(by.u);
        const uint32_t dv = static_cast<uint32_t>(by.v);
        uint8_t* target = row + static_cast<intptr_t>(offset) * Px::bytes;
        for (int32_t i = 0; i < count; ++i, target += Px::bytes, u += du, v += dv) {
            // Coordinates carry 8 fraction bits: with a pitch of 64, v = 256 and u = 640 read byte
            // 1 * 64 + 2 = 66. Texel 0 is drawn like any other index, as there is no transparency
            // test here.
            Px::store(target, Px::ofIndex(palette, texels[(v >> 8) * pitch + (u >> 8)]));
        }
    });
}

}  // namespace

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::plot(int32_t x, int32_t y) {
    Px::store(pixelAt(x, y), Px::ofColour(this->color));
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::hLine(int32_t y, int32_t x1, int32_t x2) {
    // The run is half open: x1 = 3 and x2 = 7 fill columns 3 to 6, and an empty or reversed run
    // draws nothing.
    if (x1 < x2) fillPixels<Px>(pixelAt(x1, y), x2 - x1, Px::ofColour(this->color));
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::vLine(int32_t x, int32_t y1, int32_t y2) {
    if (y1 >= y2) return;
    const auto value = Px::ofColour(this->color);
    uint8_t* p = pixelAt(x, y1);
    for (int32_t y = y1; y < y2; ++y, p += this->raster.pitch) Px::store(p, value);
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::fillRect(Rect r) {
    const int32_t width = r.right - r.left;
    if (width <= 0 || r.bottom <= r.top) return;
    const auto value = Px::ofColour(this->color);
    uint8_t* p = pixelAt(r.left, r.top);
    // Rows are filled separately because the pitch may exceed the width in bytes, and whatever
    // lies between the right edge and the next row must stay untouched.
    for (int32_t row = r.top; row < r.bottom; ++row, p += this->raster.pitch) fillPixels<Px>(p, width, value);
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture,
                                         TexCoord& position, TexCoord step) {
    const int32_t n = x2 - x1;
    if (n <= 0) return;
    const Palette* palette = sourcePalette(texture);
    if (palette != nullptr && isSampleableTexture(texture)) {
        putTextureRow<Px>(pixelAt(x1, y), n, texture, *palette, position, step);
    }
    // The row loop works on a copy of position, so the caller's coordinate moves only here. It
    // moves even when nothing could be drawn, which keeps a following span in step; an empty span
    // leaves it alone.
    advanceTexCoord(position, step, n);
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) {
    const Palette* palette = sourcePalette(image);
    if (palette == nullptr || image.width <= 0 || image.height <= 0) return;
    uint8_t* target = pixelAt(x, y);
    const uint8_t* source = image.pixels;
    const bool transparent = image.transparent != 0;
    // Source and target advance by their own pitches, so an image narrowed by clipImage, which
    // keeps the full pitch, still finds its next row.
    for (int32_t i = 0; i < image.height; ++i, target += this->raster.pitch, source += image.pitch) {
        putIndexedRow<Px>(target, source, image.width, transparent, *palette, IdentityMap{});
    }
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::remapSpan(const RowSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    // Transparency is decided on the source byte before the table is applied: a source 0 is
    // skipped whatever table[0] holds, while a source 5 that maps to 0 is drawn in palette colour
    // 0.
    putIndexedRow<Px>(pixelAt(span.x1, span.y), span.source, n, span.transparent != 0, *span.palette,
                      [table](uint8_t v) { return table[v]; });
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::scaleSpanIndexed8(const ScaledSpan& span) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    // With srcX = 128 and stepX = 384 the columns read are 0, 2, 3 and 5. Nothing here checks them
    // against the source width, so the span must be set up to stay within its row.
    putScaledIndexedRow<Px>(pixelAt(span.x1, span.y), span.row, n, span.srcX, span.stepX, span.transparent != 0,
                            *span.palette, IdentityMap{});
}

template <typename Base, typename Px>
void DirectCanvas<Base, Px>::scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0 || span.palette == nullptr) return;
    putScaledIndexedRow<Px>(pixelAt(span.x1, span.y), span.row, n, span.srcX, span.stepX, span.transparent != 0,
                            *span.palette, [table](uint8_t v) { return table[v]; });
}

// The member bodies live in this source file, so other files can link only against the pairings
// instantiated here; a further pixel format needs its own line.
template class DirectCanvas<Canvas16Base, Rgb555Pixels>;
template class DirectCanvas<Canvas24Base, Bgr24Pixels>;

}  // namespace graphics
