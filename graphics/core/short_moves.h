// Copies and fills of short runs of bytes (packets and spans of packed rows, at
// most a few hundred bytes, mostly a handful), where a library call per run
// would cost more than the bytes. They use fixed-size moves that may overlap
// each other but never reach past n bytes.
#pragma once

#include <cstdint>
#include <cstring>

namespace graphics {

template <size_t chunk>
inline void moveChunk(uint8_t* target, const uint8_t* source) {
    std::memcpy(target, source, chunk);
}

inline void copyShort(uint8_t* target, const uint8_t* source, int32_t n) {
    if (n >= 16) {
        for (int32_t k = 0; k + 16 < n; k += 16) moveChunk<16>(target + k, source + k);
        moveChunk<16>(target + n - 16, source + n - 16);
    } else if (n >= 8) {
        moveChunk<8>(target, source);
        moveChunk<8>(target + n - 8, source + n - 8);
    } else if (n >= 4) {
        moveChunk<4>(target, source);
        moveChunk<4>(target + n - 4, source + n - 4);
    } else if (n >= 2) {
        moveChunk<2>(target, source);
        moveChunk<2>(target + n - 2, source + n - 2);
    } else if (n == 1) {
        *target = *source;
    }
}

inline void fillShort(uint8_t* target, uint8_t value, int32_t n) {
    const uint64_t pattern = value * 0x0101010101010101ull;
    uint8_t bytes[8];
    std::memcpy(bytes, &pattern, sizeof bytes);
    if (n >= 8) {
        for (int32_t k = 0; k + 8 < n; k += 8) moveChunk<8>(target + k, bytes);
        moveChunk<8>(target + n - 8, bytes);
    } else if (n >= 4) {
        moveChunk<4>(target, bytes);
        moveChunk<4>(target + n - 4, bytes);
    } else if (n >= 2) {
        moveChunk<2>(target, bytes);
        moveChunk<2>(target + n - 2, bytes);
    } else if (n == 1) {
        *target = value;
    }
}

}  // namespace graphics
