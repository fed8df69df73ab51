// Moving 32-bit pixels to 24 bits. Where the processor has AVX2 or SSSE3 (asked
// at run time, so that the build stays for any x86-64) byte shuffles move
// sixteen pixels a step; elsewhere, and for the last pixels of a row, a plain
// loop does. This is the loop that keeps 32-bit pictures as fast as SDL's reader.
#include "graphics/imagefiles/bgrx_rows.h"

#include <cstring>

#include "graphics/core/cpu_features.h"

namespace graphics {
namespace {

inline uint8_t overBlack(uint8_t c, unsigned a) { return static_cast<uint8_t>((c * a + 127) / 255); }

void plainPixels(const uint8_t* in, uint8_t* out, int32_t count, bool alpha, uint8_t& seen) {
    uint8_t seenHere = 0;
    for (int32_t x = 0; x < count; ++x, in += 4, out += 3) {
        const uint8_t a = in[3];
        seenHere |= a;
        if (alpha && a != 255) {
            out[0] = overBlack(in[0], a);
            out[1] = overBlack(in[1], a);
            out[2] = overBlack(in[2], a);
        } else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    seen |= seenHere;
}

#if PALETTE8_X86
// Sixteen pixels a step: each shuffle packs four pixels into the low 12 bytes
// of a 16-byte store, whose last 4 bytes the next store writes over; the loop
// stops while two more pixels remain, so that no store leaves the row. A step
// with any alpha below 255 goes through plainPixels. Returns how many pixels
// it moved.
__attribute__((target("ssse3"))) int32_t shuffledPixels(const uint8_t* in, uint8_t* out, int32_t count, bool alpha,
                                                        uint8_t& seen) {
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    const __m128i ones = _mm_set1_epi32(-1);
    int32_t x = 0;
    for (; x + 18 <= count; x += 16) {
        const auto* source = reinterpret_cast<const __m128i*>(in + 4 * x);
        const __m128i v0 = _mm_loadu_si128(source);
        const __m128i v1 = _mm_loadu_si128(source + 1);
        const __m128i v2 = _mm_loadu_si128(source + 2);
        const __m128i v3 = _mm_loadu_si128(source + 3);
        if (alpha) {
            const __m128i all = _mm_and_si128(_mm_and_si128(v0, v1), _mm_and_si128(v2, v3));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(all, colourBytes), ones)) != 0xFFFF) {
                plainPixels(in + 4 * x, out + 3 * x, 16, true, seen);
                continue;
            }
            seen = 0xFF;
        }
        uint8_t* target = out + 3 * x;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_shuffle_epi8(v0, pack));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 12), _mm_shuffle_epi8(v1, pack));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 24), _mm_shuffle_epi8(v2, pack));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 36), _mm_shuffle_epi8(v3, pack));
    }
    return x;
}

// The same with 32-byte registers: a shuffle packs each half's four pixels
// into its low 12 bytes and a permutation closes the gap, so that one 32-byte
// store (24 bytes of pixels, 8 the next store writes over) moves eight; then
// four-pixel steps leave at most five pixels to the plain loop, whose cost per
// pixel is many times theirs. Alpha is looked at once for the whole stretch;
// where any is below 255 the stretch is done again through plainPixels, which
// only pictures that use their alpha pay for.
__attribute__((target("avx2"))) int32_t wideShuffledPixels(const uint8_t* in, uint8_t* out, int32_t count, bool alpha,
                                                           uint8_t& seen) {
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i close = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    __m256i all = _mm256_set1_epi32(-1);
    int32_t x = 0;
    for (; x + 19 <= count; x += 16) {
        const auto* source = reinterpret_cast<const __m256i*>(in + 4 * x);
        const __m256i v0 = _mm256_loadu_si256(source);
        const __m256i v1 = _mm256_loadu_si256(source + 1);
        all = _mm256_and_si256(all, _mm256_and_si256(v0, v1));
        uint8_t* target = out + 3 * x;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v0, pack), close));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 24),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v1, pack), close));
    }
    // Four pixels a step for most of what is left.
    const __m128i packFour = _mm256_castsi256_si128(pack);
    __m128i allFour = _mm_and_si128(_mm256_castsi256_si128(all), _mm256_extracti128_si256(all, 1));
    for (; x + 6 <= count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
        allFour = _mm_and_si128(allFour, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm_shuffle_epi8(v, packFour));
    }
    if (!alpha || x == 0) return x;
    const __m128i opaque = _mm_cmpeq_epi8(_mm_or_si128(allFour, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(-1));
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
        seen = 0xFF;
    } else {
        plainPixels(in, out, x, true, seen);
    }
    return x;
}
#endif

}  // namespace

bool bgrxToBgrWith(BgrxLoop loop, const uint8_t* in, uint8_t* out, int32_t count, bool alpha, uint8_t& seen) {
    int32_t done = 0;
    bool had = loop == BgrxLoop::Plain;
#if PALETTE8_X86
    if (loop == BgrxLoop::Avx2 && cpuHas(CpuFeature::Avx2)) {
        done = wideShuffledPixels(in, out, count, alpha, seen);
        had = true;
    } else if (loop == BgrxLoop::Ssse3 && cpuHas(CpuFeature::Ssse3)) {
        done = shuffledPixels(in, out, count, alpha, seen);
        had = true;
    }
#endif
    plainPixels(in + 4 * done, out + 3 * done, count - done, alpha, seen);
    return had;
}

void bgrxToBgr(const uint8_t* in, uint8_t* out, int32_t count, bool alpha, uint8_t& seen) {
#if PALETTE8_X86
    static const BgrxLoop fastest = cpuHas(CpuFeature::Avx2)    ? BgrxLoop::Avx2
                                    : cpuHas(CpuFeature::Ssse3) ? BgrxLoop::Ssse3
                                                                : BgrxLoop::Plain;
#else
    constexpr BgrxLoop fastest = BgrxLoop::Plain;
#endif
    bgrxToBgrWith(fastest, in, out, count, alpha, seen);
}

}  // namespace graphics
