// The remap kernel: AVX-512 VBMI code in a function compiled for that
// instruction set alone, run only where the CPU reports it.
#include "graphics/canvas/remap_kernels.h"

#include "graphics/core/cpu_features.h"

namespace graphics {

namespace {

#if PALETTE8_X86

// Four registers hold the table; a two-register permute looks up 128 entries by
// the low seven bits, and bit 7 picks the half. Masked loads and stores do the
// last partial block, so the whole span is done here.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int32_t remapAvx512Vbmi(uint8_t* target, const uint8_t* source,
                                                                               int32_t n, bool transparent,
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
        case RemapKernel::Avx512Vbmi: return cpuHas(CpuFeature::Avx512Vbmi);
#else
        case RemapKernel::Avx512Vbmi: return false;
#endif
    }
    return false;
}

RemapKernel bestRemapKernel() {
    static const RemapKernel best =
        remapKernelAvailable(RemapKernel::Avx512Vbmi) ? RemapKernel::Avx512Vbmi : RemapKernel::Portable;
    return best;
}

int32_t remapBytes(RemapKernel kernel, uint8_t* target, const uint8_t* source, int32_t n, bool transparent,
                   const uint8_t* table) {
    switch (kernel) {
#if PALETTE8_X86
        case RemapKernel::Avx512Vbmi: return remapAvx512Vbmi(target, source, n, transparent, table);
#endif
        default: break;
    }
    (void)target, (void)source, (void)n, (void)transparent, (void)table;
    return 0;
}

}  // namespace graphics
