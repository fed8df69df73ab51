// The remap kernels: AVX2 and AVX-512 VBMI code in functions compiled for those
// instruction sets alone, run only where the CPU reports them.
#include "graphics/canvas/remap_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PALETTE8_X86 1
#else
#define PALETTE8_X86 0
#endif

namespace graphics {

namespace {

#if PALETTE8_X86

// Each 16-entry slice of the table answers the lanes whose high nibble names
// it; sixteen of them cover the table. The compare against the high nibble
// makes every lane take exactly one slice's answer.
__attribute__((target("avx2"))) int32_t remapAvx2(uint8_t* target, const uint8_t* source, int32_t n,
                                                  bool transparent, const uint8_t* table) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i slices[16];
    for (int h = 0; h < 16; ++h) {
        slices[h] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * h)));
    }
    int32_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i low = _mm256_and_si256(s, nibble);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(s, 4), nibble);
        __m256i out = _mm256_shuffle_epi8(slices[0], low);
        for (int h = 1; h < 16; ++h) {
            const __m256i hit = _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(h)));
            out = _mm256_blendv_epi8(out, _mm256_shuffle_epi8(slices[h], low), hit);
        }
        if (transparent) {
            const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
            out = _mm256_blendv_epi8(out, old, _mm256_cmpeq_epi8(s, _mm256_setzero_si256()));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), out);
    }
    return i;
}

// Four registers hold the table; a two-register permute looks up 128 entries by
// the low seven bits, and bit 7 picks the half. Masked loads and stores do the
// last partial block, so the whole span is done here.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int32_t remapAvx512Vbmi(uint8_t* target,
                                                                                const uint8_t* source, int32_t n,
                                                                                bool transparent,
                                                                                const uint8_t* table) {
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    for (int32_t i = 0; i < n; i += 64) {
        const int32_t left = n - i;
        const __mmask64 inside = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
        const __m512i s = _mm512_maskz_loadu_epi8(inside, source + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, s, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, s, t3);
        const __m512i out = _mm512_mask_blend_epi8(_mm512_movepi8_mask(s), low, high);
        const __mmask64 store = transparent ? inside & _mm512_test_epi8_mask(s, s) : inside;
        _mm512_mask_storeu_epi8(target + i, store, out);
    }
    return n > 0 ? n : 0;
}

#endif

}  // namespace

bool remapKernelAvailable(RemapKernel kernel) {
    switch (kernel) {
        case RemapKernel::Portable: return true;
#if PALETTE8_X86
        case RemapKernel::Avx2: return __builtin_cpu_supports("avx2");
        case RemapKernel::Avx512Vbmi:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi");
#else
        case RemapKernel::Avx2:
        case RemapKernel::Avx512Vbmi: return false;
#endif
    }
    return false;
}

RemapKernel bestRemapKernel() {
    static const RemapKernel best = remapKernelAvailable(RemapKernel::Avx512Vbmi) ? RemapKernel::Avx512Vbmi
                                    : remapKernelAvailable(RemapKernel::Avx2)     ? RemapKernel::Avx2
                                                                                  : RemapKernel::Portable;
    return best;
}

int32_t remapBytes(RemapKernel kernel, uint8_t* target, const uint8_t* source, int32_t n, bool transparent,
                   const uint8_t* table) {
    switch (kernel) {
#if PALETTE8_X86
        case RemapKernel::Avx2: return remapAvx2(target, source, n, transparent, table);
        case RemapKernel::Avx512Vbmi: return remapAvx512Vbmi(target, source, n, transparent, table);
#endif
        default: break;
    }
    (void)target, (void)source, (void)n, (void)transparent, (void)table;
    return 0;
}

}  // namespace graphics
