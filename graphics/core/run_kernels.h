// Vector kernels for unpacking RunPacked8 rows, chosen at run time by what the
// CPU has; the decoder's own packet loop stays the fallback.
#pragma once

#include <cstdint>

namespace graphics {

enum class RunKernel : uint8_t {
    Portable,  // the decoder's word-at-a-time packet loop
    Avx512,    // masked 64-byte loads and stores a packet (AVX-512 BW)
};

// Whether this CPU can run kernel (Portable always).
bool runKernelAvailable(RunKernel kernel);
// The fastest kernel this CPU runs, decided once.
RunKernel bestRunKernel();

// Unpacks rows rows of width pixels from p, the first at target and each next
// one pitch bytes further, stopping before a row that begins with the end byte;
// skipZeros leaves the target wherever a pixel is 0. Stores p's new position
// in next and returns the rows unpacked. Same assumptions as RunDecoder; the
// kernel must be available and not Portable.
int32_t unpackRowsWith(RunKernel kernel, const uint8_t* p, const uint8_t*& next, uint8_t* target, intptr_t pitch,
                       int32_t rows, int32_t width, bool skipZeros);

}  // namespace graphics
