// Canvas8 span operations of the remapped, blended and scaled draws: direct
// byte loops with one table lookup per pixel. Eight pixels are worked at a
// time in a 64-bit word: their new values are looked up one by one into the
// word, the word is selected against the target's eight bytes by the source's
// zero bytes, and it is stored once. No branch depends on single pixels.
#include <bit>
#include <cstring>

#include "graphics/canvas/blend_kernels.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/remap_kernels.h"
#include "graphics/colour/colour_remap.h"

namespace graphics {

namespace {

constexpr int32_t groupSize = 8;
// Byte k of a word loaded from memory is bits 8k .. 8k + 7 only on a
// little-endian machine; elsewhere the byte loops do all the work.
constexpr bool wordGroups = std::endian::native == std::endian::little;

constexpr uint64_t lowBits = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t highBits = 0x8080808080808080ull;

uint64_t loadWord(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

void storeWord(uint8_t* p, uint64_t w) { std::memcpy(p, &w, sizeof w); }

// 0xFF in every byte where v has a nonzero byte, 0 elsewhere (exact per byte:
// no carry crosses a byte because the high bits are kept out of the sum).
uint64_t nonZeroMask(uint64_t v) {
    const uint64_t high = (((v & lowBits) + lowBits) | v) & highBits;
    return (high >> 7) * 0xFF;
}

inline uint8_t byteOf(uint64_t w, int k) { return static_cast<uint8_t>(w >> (8 * k)); }

// The eight source bytes at 24.8 positions a, a + step, .. a + 7 step, as one
// word; the positions are independent of each other, so the loads overlap.
inline uint64_t sampleWord(const uint8_t* row, Fixed a, Fixed step) {
    auto at = [row, a, step](int k) { return uint64_t{row[fixedToInt(a + k * step)]} << (8 * k); };
    return at(0) | at(1) | at(2) | at(3) | at(4) | at(5) | at(6) | at(7);
}

// The eight new values put(source byte, target byte) as one word.
template <typename Put>
inline uint64_t putWord(uint64_t source, uint64_t target, Put put) {
    uint64_t out = 0;
    out |= uint64_t{put(byteOf(source, 0), byteOf(target, 0))};
    out |= uint64_t{put(byteOf(source, 1), byteOf(target, 1))} << 8;
    out |= uint64_t{put(byteOf(source, 2), byteOf(target, 2))} << 16;
    out |= uint64_t{put(byteOf(source, 3), byteOf(target, 3))} << 24;
    out |= uint64_t{put(byteOf(source, 4), byteOf(target, 4))} << 32;
    out |= uint64_t{put(byteOf(source, 5), byteOf(target, 5))} << 40;
    out |= uint64_t{put(byteOf(source, 6), byteOf(target, 6))} << 48;
    out |= uint64_t{put(byteOf(source, 7), byteOf(target, 7))} << 56;
    return out;
}

// The same from the bytes in memory: loading each byte costs less than
// taking it out of a word.
template <typename Put>
inline uint64_t putBytes(const uint8_t* source, const uint8_t* target, Put put) {
    uint64_t out = 0;
    out |= uint64_t{put(source[0], target[0])};
    out |= uint64_t{put(source[1], target[1])} << 8;
    out |= uint64_t{put(source[2], target[2])} << 16;
    out |= uint64_t{put(source[3], target[3])} << 24;
    out |= uint64_t{put(source[4], target[4])} << 32;
    out |= uint64_t{put(source[5], target[5])} << 40;
    out |= uint64_t{put(source[6], target[6])} << 48;
    out |= uint64_t{put(source[7], target[7])} << 56;
    return out;
}

// Puts source bytes onto target bytes through put(source, target); with
// transparent set a source 0 keeps its target byte, and wholly transparent
// groups are skipped with one test. The lambda inlines, so each caller gets
// its own loop.
template <typename Put>
inline void putSpan(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t n, bool transparent,
                    Put put) {
    int32_t i = 0;
    if constexpr (wordGroups) {
        for (; i + groupSize <= n; i += groupSize) {
            const uint64_t s = loadWord(source + i);
            if (transparent && s == 0) continue;
            const uint64_t t = loadWord(target + i);
            const uint64_t mapped = putBytes(source + i, target + i, put);
            if (transparent) {
                const uint64_t keep = nonZeroMask(s);
                storeWord(target + i, (mapped & keep) | (t & ~keep));
            } else {
                storeWord(target + i, mapped);
            }
        }
    }
    for (; i < n; ++i) {
        const uint8_t v = source[i];
        const uint8_t t = target[i];
        const uint8_t mapped = put(v, t);
        target[i] = v != 0 || !transparent ? mapped : t;
    }
}

// The samples of the last scaled row drawn on this thread, kept for the next
// canvas row of the same draw when it samples the same source row (every
// source row of a sprite scaled up is sampled by several canvas rows).
constexpr int32_t sampleCacheSize = 4096;
thread_local uint8_t sampleCache[sampleCacheSize];

// One scaled row onto the canvas row that starts at rowStart: each column
// samples the source stepping in 24.8, and its byte becomes put(source value,
// old byte), or the source value itself with plainCopy (a constant at every
// call, so the test folds away). The step and position live in registers (the
// stores could alias the span as far as the compiler knows). Rows up to
// sampleCacheSize wide keep their samples for the next row.
template <typename Put>
inline void scaleSpanThrough(const ScaledSpan& span, uint8_t* rowStart, Put put, bool plainCopy = false) {
    const int32_t n = span.x2 - span.x1;
    if (n <= 0) return;
    uint8_t* __restrict target = rowStart + span.x1;
    const uint8_t* __restrict row = span.row;
    uint8_t* __restrict cache = sampleCache;
    const Fixed step = span.stepX;
    const bool transparent = span.transparent != 0;
    const bool cached = n <= sampleCacheSize;
    const bool reuse = cached && span.sameRow != 0;
    Fixed a = span.srcX;
    int32_t i = 0;
    if constexpr (wordGroups) {
        for (; i + groupSize <= n; i += groupSize) {
            uint64_t s;
            if (reuse) {
                s = loadWord(cache + i);
            } else {
                s = sampleWord(row, a, step);
                if (cached) storeWord(cache + i, s);
            }
            a += groupSize * step;
            if (transparent && s == 0) continue;
            const uint64_t t = loadWord(target + i);
            const uint64_t mapped = plainCopy ? s : putWord(s, t, put);
            if (transparent) {
                const uint64_t keep = nonZeroMask(s);
                storeWord(target + i, (mapped & keep) | (t & ~keep));
            } else {
                storeWord(target + i, mapped);
            }
        }
    }
    for (; i < n; ++i, a += step) {
        uint8_t v;
        if (reuse) {
            v = cache[i];
        } else {
            v = row[fixedToInt(a)];
            if (cached) cache[i] = v;
        }
        const uint8_t t = target[i];
        const uint8_t mapped = put(v, t);
        target[i] = v != 0 || !transparent ? mapped : t;
    }
}

// Chosen once: sprite rows are short, and asking per row costs them.
const RemapKernel remapKernel = bestRemapKernel();

}  // namespace

// Callers keep every column x1 .. x2 - 1 of row y inside the raster, and the
// source (or every sampled column of row) readable; x2 <= x1 draws nothing.
// Transparent draws test the source value, never its table entry.

void Canvas8::remapSpan(const RowSpan& span, const uint8_t* table) {
    if (span.x2 <= span.x1) return;
    uint8_t* target = pixelAt(span.x1, span.y);
    const int32_t n = span.x2 - span.x1;
    const bool transparent = span.transparent != 0;
    const auto put = [table](uint8_t v, uint8_t) { return table[v]; };
    if (remapKernel == RemapKernel::Portable) {
        putSpan(target, span.source, n, transparent, put);
        return;
    }
    // The vector kernel takes what it can; the byte loops finish the rest.
    const int32_t done = remapBytes(remapKernel, target, span.source, n, transparent, table);
    putSpan(target + done, span.source + done, n - done, transparent, put);
}

void Canvas8::drawBlended(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set) {
    const uint8_t* rows = image.transparent ? set.sourceRows() : nullptr;
    if (rows == nullptr) {
        Canvas8Base::drawBlended(image, x, y, set);
        return;
    }
    BlendRows draw;
    draw.target = pixelAt(x, y);
    draw.source = image.pixels;
    draw.targetPitch = raster.pitch;
    draw.sourcePitch = image.pitch;
    draw.width = image.width;
    draw.height = image.height;
    draw.rows = rows;
    blendRows(bestBlendKernel(), draw);
}

void Canvas8::blendSpan(const RowSpan& span, const ColorRemapSet& set) {
    if (span.x2 <= span.x1) return;
    const uint8_t* const* tables = set.tables;
    putSpan(pixelAt(span.x1, span.y), span.source, span.x2 - span.x1, span.transparent != 0,
            [tables](uint8_t v, uint8_t t) { return tables[v][t]; });
}

void Canvas8::scaleSpanIndexed8(const ScaledSpan& span) {
    // The sampled word is already the new one: no lookups to put it together.
    scaleSpanThrough(
        span, pixelAt(0, span.y), [](uint8_t v, uint8_t) { return v; }, true);
}

void Canvas8::scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) {
    scaleSpanThrough(span, pixelAt(0, span.y), [table](uint8_t v, uint8_t) { return table[v]; });
}

void Canvas8::scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet& set) {
    const uint8_t* const* tables = set.tables;
    scaleSpanThrough(span, pixelAt(0, span.y), [tables](uint8_t v, uint8_t t) { return tables[v][t]; });
}

}  // namespace graphics
