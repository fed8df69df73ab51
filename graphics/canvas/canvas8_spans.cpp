// Canvas8 span operations of the remapped, blended and scaled draws: direct
// byte loops with one table lookup per pixel.
#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"

namespace graphics {

// Callers keep every column x1 .. x2 - 1 of row y inside the raster, and the
// source (or every sampled column of row) readable; x2 <= x1 draws nothing.
// Transparent loops test the source value, never its table entry, and write
// the target back unchanged under a zero instead of branching per pixel.

void Canvas8::remapSpan(const RowSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = pixelAt(span.x1, span.y);
    const uint8_t* __restrict source = span.source;
    if (span.transparent) {
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t v = source[i];
            const uint8_t mapped = table[v];
            target[i] = v != 0 ? mapped : target[i];
        }
    } else {
        for (int32_t i = 0; i < n; ++i) target[i] = table[source[i]];
    }
}

void Canvas8::blendSpan(const RowSpan& span, const ColorRemapSet& set) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = pixelAt(span.x1, span.y);
    const uint8_t* __restrict source = span.source;
    const uint8_t* const* tables = set.tables;
    if (span.transparent) {
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t v = source[i];
            const uint8_t t = target[i];
            const uint8_t blended = tables[v][t];
            target[i] = v != 0 ? blended : t;
        }
    } else {
        for (int32_t i = 0; i < n; ++i) target[i] = tables[source[i]][target[i]];
    }
}

void Canvas8::scaleSpanIndexed8(const ScaledSpan& span) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = pixelAt(span.x1, span.y);
    const uint8_t* __restrict row = span.row;
    Fixed a = span.srcX;
    if (span.transparent) {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) {
            const uint8_t v = row[fixedToInt(a)];
            target[i] = v != 0 ? v : target[i];
        }
    } else {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) target[i] = row[fixedToInt(a)];
    }
}

void Canvas8::scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = pixelAt(span.x1, span.y);
    const uint8_t* __restrict row = span.row;
    Fixed a = span.srcX;
    if (span.transparent) {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) {
            const uint8_t v = row[fixedToInt(a)];
            const uint8_t mapped = table[v];
            target[i] = v != 0 ? mapped : target[i];
        }
    } else {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) target[i] = table[row[fixedToInt(a)]];
    }
}

void Canvas8::scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet& set) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = pixelAt(span.x1, span.y);
    const uint8_t* __restrict row = span.row;
    const uint8_t* const* tables = set.tables;
    Fixed a = span.srcX;
    if (span.transparent) {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) {
            const uint8_t v = row[fixedToInt(a)];
            const uint8_t t = target[i];
            const uint8_t blended = tables[v][t];
            target[i] = v != 0 ? blended : t;
        }
    } else {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) target[i] = tables[row[fixedToInt(a)]][target[i]];
    }
}

}  // namespace graphics
