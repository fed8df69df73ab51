// The RunPacked8 row kernels: AVX-512 code in functions compiled for those
// instruction sets alone, run only where the CPU reports them.
#include "graphics/core/run_kernels.h"

#include "graphics/core/cpu_features.h"

namespace graphics {

namespace {

#if PALETTE8_X86

constexpr uint8_t literalFlag = 0x80;
constexpr uint8_t countMask = 0x7F;

#define PALETTE8_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))

// Lanes 0 .. n - 1 of a 32-byte block; bzhi keeps every lane once n >= 32.
PALETTE8_AVX512 inline __mmask32 firstLanes(int32_t n) { return _bzhi_u32(~0u, static_cast<unsigned>(n)); }

// Literals are masked loads and stores, 32 bytes at a time, so zeros are left
// out without a select and no size class branches on the count; fill runs
// are masked stores of the value. The masks keep every store within its
// packet, and loads within the packet's bytes.
PALETTE8_AVX512 int32_t unpackRowsAvx512(const uint8_t* p, const uint8_t*& next, uint8_t* target, intptr_t pitch,
                                         int32_t rows, int32_t width, bool skipZeros) {
    int32_t row = 0;
    for (; row < rows && *p != 0; ++row, target += pitch) {
        uint8_t* out = target;
        for (int32_t remaining = width; remaining > 0;) {
            const uint8_t header = *p++;
            const int32_t count = header & countMask;
            if (header & literalFlag) {
                for (int32_t k = 0; k < count; k += 32) {
                    __mmask32 lanes = firstLanes(count - k);
                    const __m256i v = _mm256_maskz_loadu_epi8(lanes, p + k);
                    if (skipZeros) lanes &= _mm256_test_epi8_mask(v, v);
                    _mm256_mask_storeu_epi8(out + k, lanes, v);
                }
                p += count;
            } else {
                const uint8_t value = *p++;
                if (value != 0 || !skipZeros) {
                    const __m256i v = _mm256_set1_epi8(static_cast<char>(value));
                    for (int32_t k = 0; k < count; k += 32) _mm256_mask_storeu_epi8(out + k, firstLanes(count - k), v);
                }
            }
            out += count;
            remaining -= count;
        }
    }
    next = p;
    return row;
}

#endif

}  // namespace

bool runKernelAvailable(RunKernel kernel) {
    switch (kernel) {
        case RunKernel::Portable: return true;
#if PALETTE8_X86
        case RunKernel::Avx512: return cpuHas(CpuFeature::Avx512Bw);
#else
        case RunKernel::Avx512: return false;
#endif
    }
    return false;
}

RunKernel bestRunKernel() {
    static const RunKernel best = runKernelAvailable(RunKernel::Avx512) ? RunKernel::Avx512 : RunKernel::Portable;
    return best;
}

int32_t unpackRowsWith(RunKernel kernel, const uint8_t* p, const uint8_t*& next, uint8_t* target, intptr_t pitch,
                       int32_t rows, int32_t width, bool skipZeros) {
#if PALETTE8_X86
    if (kernel == RunKernel::Avx512) return unpackRowsAvx512(p, next, target, pitch, rows, width, skipZeros);
#endif
    (void)kernel, (void)target, (void)pitch, (void)rows, (void)width, (void)skipZeros;
    next = p;
    return 0;
}

}  // namespace graphics
