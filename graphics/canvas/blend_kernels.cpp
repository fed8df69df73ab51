// The blend row kernels: the SSE4.1 one in a function compiled for it alone, run
// only where the CPU reports it, and the portable loop.
#include "graphics/canvas/blend_kernels.h"

#include "graphics/core/cpu_features.h"

// The vector kernel moves 64-bit words out of vector registers, so it is for
// x86-64 alone.

namespace graphics {

namespace {

// The row of source value v: v - 1 for 1 to 255, the identity row for 0.
inline uint32_t rowOf(uint8_t v) { return static_cast<uint8_t>(v - 1) * 256u; }

inline void blendBytes(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t n,
                       const uint8_t* __restrict rows) {
    for (int32_t i = 0; i < n; ++i) target[i] = rows[rowOf(source[i]) | target[i]];
}

void blendPortable(const BlendRows& b) {
    uint8_t* target = b.target;
    const uint8_t* source = b.source;
    for (int32_t y = 0; y < b.height; ++y, target += b.targetPitch, source += b.sourcePitch) {
        blendBytes(target, source, b.width, b.rows);
    }
}

#if PALETTE8_X86_64

// The entries of four 16-bit indices packed in a word, in the low four bytes.
__attribute__((target("sse4.1"))) inline __m128i lookup4(const uint8_t* rows, uint64_t w) {
    __m128i v = _mm_cvtsi32_si128(rows[w & 0xFFFF]);
    v = _mm_insert_epi8(v, rows[(w >> 16) & 0xFFFF], 1);
    v = _mm_insert_epi8(v, rows[(w >> 32) & 0xFFFF], 2);
    return _mm_insert_epi8(v, rows[w >> 48], 3);
}

// Interleaving the target bytes with the source bytes less one gives sixteen
// 16-bit indices at once; taken out of registers four to a word they cost no
// byte loads of their own, and the entries are put together in a register so
// that the sixteen bytes go out in one store. Four short insert chains keep
// the inserts from waiting on each other. All-zero blocks are left alone.
__attribute__((target("sse4.1"))) void blendSse41(const BlendRows& b) {
    const __m128i one = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    const uint8_t* __restrict rows = b.rows;
    uint8_t* targetRow = b.target;
    const uint8_t* sourceRow = b.source;
    const int32_t n = b.width;
    for (int32_t y = 0; y < b.height; ++y, targetRow += b.targetPitch, sourceRow += b.sourcePitch) {
        uint8_t* __restrict target = targetRow;
        const uint8_t* __restrict source = sourceRow;
        int32_t i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
            const __m128i row = _mm_sub_epi8(s, one);
            const __m128i low = _mm_unpacklo_epi8(t, row);
            const __m128i high = _mm_unpackhi_epi8(t, row);
            const auto w0 = static_cast<uint64_t>(_mm_cvtsi128_si64(low));
            const auto w1 = static_cast<uint64_t>(_mm_extract_epi64(low, 1));
            const auto w2 = static_cast<uint64_t>(_mm_cvtsi128_si64(high));
            const auto w3 = static_cast<uint64_t>(_mm_extract_epi64(high, 1));
            const __m128i ab = _mm_unpacklo_epi32(lookup4(rows, w0), lookup4(rows, w1));
            const __m128i cd = _mm_unpacklo_epi32(lookup4(rows, w2), lookup4(rows, w3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_unpacklo_epi64(ab, cd));
        }
        blendBytes(target + i, source + i, n - i, rows);
    }
}

#endif

}  // namespace

bool blendKernelAvailable(BlendKernel kernel) {
    switch (kernel) {
        case BlendKernel::Portable: return true;
#if PALETTE8_X86_64
        case BlendKernel::Sse41: return cpuHas(CpuFeature::Sse41);
#else
        case BlendKernel::Sse41: return false;
#endif
    }
    return false;
}

BlendKernel bestBlendKernel() {
    static const BlendKernel best =
        blendKernelAvailable(BlendKernel::Sse41) ? BlendKernel::Sse41 : BlendKernel::Portable;
    return best;
}

void blendRows(BlendKernel kernel, const BlendRows& rows) {
#if PALETTE8_X86_64
    if (kernel == BlendKernel::Sse41) {
        blendSse41(rows);
        return;
    }
#endif
    (void)kernel;
    blendPortable(rows);
}

}  // namespace graphics
