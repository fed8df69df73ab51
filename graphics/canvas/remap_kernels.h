// A vector kernel for putting bytes through one 256-byte remap table, used
// where the CPU has it; the byte loops of the spans stay the fallback.
#pragma once

#include <cstdint>

namespace graphics {

enum class RemapKernel : uint8_t {
    Portable,    // none: the caller's byte loops do every pixel
    Avx512Vbmi,  // two 128-entry byte permutes a 64-byte block, masked ends
};

// Whether this CPU can run kernel (Portable always).
bool remapKernelAvailable(RemapKernel kernel);
// The fastest kernel this CPU runs, decided once.
RemapKernel bestRemapKernel();

// Puts table[source[i]] into target[i] for i from 0 on, leaving the target
// byte wherever transparent is set and source[i] is 0; returns how many leading
// pixels it did (the rest are the caller's). Target may be source (each block
// is read before it is written), but the two must not overlap otherwise. The
// kernel must be available.
int32_t remapBytes(RemapKernel kernel, uint8_t* target, const uint8_t* source, int32_t n, bool transparent,
                   const uint8_t* table);

}  // namespace graphics
