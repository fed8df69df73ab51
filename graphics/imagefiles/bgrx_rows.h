// The hot loop of 32-bit bitmaps: pixels with blue, green and red in bytes 0-2
// and alpha or nothing in byte 3, moved to 24 bits.
#pragma once

#include <cstdint>

namespace graphics {

// Moves count pixels from in to out (3 bytes each). With alpha, each pixel is
// laid over black by its byte 3, (c * a + 127) / 255, and seen gathers those
// bytes (ORed in, at least where they are not all 255). in and out do not overlap.
void bgrxToBgr(const uint8_t* in, uint8_t* out, int32_t count, bool alpha, uint8_t& seen);

// The loops a processor may offer; bgrxToBgr takes the fastest it has.
enum class BgrxLoop : uint8_t { Plain, Ssse3, Avx2 };

// As bgrxToBgr with the given loop, or the plain one where the processor lacks
// it; false then. For tests that must run every loop.
bool bgrxToBgrWith(BgrxLoop loop, const uint8_t* in, uint8_t* out, int32_t count, bool alpha, uint8_t& seen);

}  // namespace graphics
