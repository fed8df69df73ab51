// Canvas8 span operations of the remapped, blended and scaled draws: direct
// byte loops with one table lookup per pixel, worked in groups that are
// selected against the target and stored whole instead of branching per pixel.
#include <cstring>

#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"

namespace graphics {

namespace {

constexpr int32_t groupSize = 8;

// Puts source bytes onto target bytes through put(source, target). With
// transparent set, a source 0 keeps its target byte: every pixel's value is
// worked out and then selected, so the loop has no branch that depends on
// single pixels, and wholly transparent groups of eight are skipped with one
// test. (Gathering a group into a local and storing it whole costs a stalled
// store-to-load forward per group; byte stores are cheaper.) The lambda
// inlines, so each caller gets its own loop.
template <typename Put>
inline void putSpan(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t n, bool transparent,
                    Put put) {
    int32_t i = 0;
    if (transparent) {
        for (; i + groupSize <= n; i += groupSize) {
            uint64_t group;
            std::memcpy(&group, source + i, groupSize);
            if (group == 0) continue;
            for (int32_t k = i; k < i + groupSize; ++k) {
                const uint8_t v = source[k];
                const uint8_t t = target[k];
                const uint8_t mapped = put(v, t);
                target[k] = v != 0 ? mapped : t;
            }
        }
        for (; i < n; ++i) {
            const uint8_t v = source[i];
            const uint8_t t = target[i];
            const uint8_t mapped = put(v, t);
            target[i] = v != 0 ? mapped : t;
        }
    } else {
        for (; i < n; ++i) target[i] = put(source[i], target[i]);
    }
}

// One scaled row onto the canvas row that starts at rowStart: each column
// samples the source stepping in 24.8, and its byte becomes put(source value,
// old byte). The step and position live in registers (the stores could alias
// the span as far as the compiler knows), and transparent pixels are selected,
// not branched over.
template <typename Put>
inline void scaleSpanThrough(const ScaledSpan& span, uint8_t* rowStart, Put put) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = rowStart + span.x1;
    const uint8_t* __restrict row = span.row;
    const Fixed step = span.stepX;
    Fixed a = span.srcX;
    if (span.transparent) {
        for (int32_t i = 0; i < n; ++i, a += step) {
            const uint8_t v = row[fixedToInt(a)];
            const uint8_t t = target[i];
            const uint8_t mapped = put(v, t);
            target[i] = v != 0 ? mapped : t;
        }
    } else {
        for (int32_t i = 0; i < n; ++i, a += step) target[i] = put(row[fixedToInt(a)], target[i]);
    }
}

}  // namespace

// Callers keep every column x1 .. x2 - 1 of row y inside the raster, and the
// source (or every sampled column of row) readable; x2 <= x1 draws nothing.
// Transparent loops test the source value, never its table entry.

void Canvas8::remapSpan(const RowSpan& span, const uint8_t* table) {
    if (span.x2 <= span.x1) return;
    putSpan(pixelAt(span.x1, span.y), span.source, span.x2 - span.x1, span.transparent != 0,
            [table](uint8_t v, uint8_t) { return table[v]; });
}

void Canvas8::blendSpan(const RowSpan& span, const ColorRemapSet& set) {
    if (span.x2 <= span.x1) return;
    const uint8_t* const* tables = set.tables;
    putSpan(pixelAt(span.x1, span.y), span.source, span.x2 - span.x1, span.transparent != 0,
            [tables](uint8_t v, uint8_t t) { return tables[v][t]; });
}

void Canvas8::scaleSpanIndexed8(const ScaledSpan& span) {
    scaleSpanThrough(span, pixelAt(0, span.y), [](uint8_t v, uint8_t) { return v; });
}

void Canvas8::scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) {
    scaleSpanThrough(span, pixelAt(0, span.y), [table](uint8_t v, uint8_t) { return table[v]; });
}

void Canvas8::scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet& set) {
    const uint8_t* const* tables = set.tables;
    scaleSpanThrough(span, pixelAt(0, span.y), [tables](uint8_t v, uint8_t t) { return tables[v][t]; });
}

}  // namespace graphics
