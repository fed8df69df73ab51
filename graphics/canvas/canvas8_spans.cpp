// Canvas8 span operations of the remapped, blended and scaled draws: direct
// byte loops with one table lookup per pixel.
#include <cstring>

#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"

namespace graphics {

namespace {

constexpr int32_t groupSize = 4;

// True when one of the four bytes is 0 (the word test, exact as a whole).
constexpr bool hasZeroByte(uint32_t v) { return ((v - 0x01010101u) & ~v & 0x80808080u) != 0; }

inline void remapGroup(uint8_t* __restrict target, const uint8_t* __restrict source, const uint8_t* table) {
    const uint8_t mapped[groupSize] = {table[source[0]], table[source[1]], table[source[2]], table[source[3]]};
    std::memcpy(target, mapped, groupSize);
}

// One scaled row onto the canvas row that starts at rowStart: each column
// samples the source stepping in 24.8, and its byte becomes put(source value,
// old byte). The lambda inlines, so each caller gets its own loop.
template <typename Put>
inline void scaleSpanThrough(const ScaledSpan& span, uint8_t* rowStart, Put put) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = rowStart + span.x1;
    const uint8_t* __restrict row = span.row;
    Fixed a = span.srcX;
    if (span.transparent) {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) {
            const uint8_t v = row[fixedToInt(a)];
            if (v != 0) target[i] = put(v, target[i]);
        }
    } else {
        for (int32_t i = 0; i < n; ++i, a += span.stepX) target[i] = put(row[fixedToInt(a)], target[i]);
    }
}

}  // namespace

// Callers keep every column x1 .. x2 - 1 of row y inside the raster, and the
// source (or every sampled column of row) readable; x2 <= x1 draws nothing.
// Transparent loops test the source value, never its table entry.

void Canvas8::remapSpan(const RowSpan& span, const uint8_t* table) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = pixelAt(span.x1, span.y);
    const uint8_t* __restrict source = span.source;
    int32_t i = 0;
    // Groups of four pixels leave as one store; sprites also skip their wholly
    // transparent groups with one test.
    if (span.transparent) {
        for (; i + groupSize <= n; i += groupSize) {
            uint32_t group;
            std::memcpy(&group, source + i, groupSize);
            if (group == 0) continue;
            if (hasZeroByte(group)) {
                for (int32_t k = i; k < i + groupSize; ++k) {
                    if (source[k] != 0) target[k] = table[source[k]];
                }
            } else {
                remapGroup(target + i, source + i, table);
            }
        }
        for (; i < n; ++i) {
            if (source[i] != 0) target[i] = table[source[i]];
        }
    } else {
        for (; i + groupSize <= n; i += groupSize) remapGroup(target + i, source + i, table);
        for (; i < n; ++i) target[i] = table[source[i]];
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
            if (v != 0) target[i] = tables[v][target[i]];
        }
    } else {
        for (int32_t i = 0; i < n; ++i) target[i] = tables[source[i]][target[i]];
    }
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
