// What the processor we run on can do, for the code that picks a SIMD kernel
// at run time. PALETTE8_X86 (and PALETTE8_X86_64) say whether x86 kernels are
// compiled at all; cpuHas answers for the processor itself, once per feature,
// and is false on every other target.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define PALETTE8_X86 1
#else
#define PALETTE8_X86 0
#endif

#if PALETTE8_X86 && defined(__x86_64__)
#define PALETTE8_X86_64 1
#else
#define PALETTE8_X86_64 0
#endif

namespace graphics {

enum class CpuFeature {
    Ssse3,
    Sse41,
    Avx2,
    Avx512Bw,    // with AVX-512 F and VL, and BMI2
    Avx512Vbmi,  // with AVX-512 F and BW
};

bool cpuHas(CpuFeature feature);

}  // namespace graphics
