// Unpacking and skipping RunPacked8 rows.
#include "graphics/canvas/run_decoder.h"

#include <cstring>

namespace graphics {

// Unpacks packed 8-bit rows, or steps over them, one packet at a time. Each packet is a header
// byte, whose low seven bits count pixels, followed by that many literal bytes or by one byte to
// repeat. decodeRow and skipRows advance the same next pointer, so rows can only be taken in
// order, and each call must start at a row boundary.
uint8_t rowBuffer[rowBufferSize];

namespace {

constexpr uint8_t literalFlag = 0x80;
constexpr uint8_t countMask = 0x7F;

// Packets are short (at most 127 bytes, mostly a handful), so a library call per
// packet would cost more than the bytes. These copy and fill with fixed-size
// moves that may overlap each other but never reach past n bytes.
template <size_t chunk>
void moveChunk(uint8_t* target, const uint8_t* source) {
    std::memcpy(target, source, chunk);
}

void copyShort(uint8_t* target, const uint8_t* source, int32_t n) {
    if (n >= 8) {
        // The loop stops short of the last 8 bytes, which the tail move covers from the end
        // backwards: n = 20 moves 0-7, 8-15, then 12-19.
        for (int32_t k = 0; k + 8 < n; k += 8) moveChunk<8>(target + k, source + k);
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

void fillShort(uint8_t* target, uint8_t value, int32_t n) {
    // Multiplying repeats the byte in all eight positions (0x2A gives 0x2A2A...), so byte order
    // does not matter.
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

}  // namespace

uint8_t* RunDecoder::decodeRow(uint8_t* target) {
    if (atEnd()) return target;
    int32_t remaining = width;
    while (remaining > 0) {
        const uint8_t header = *next++;
        const int32_t count = header & countMask;
        if (header & literalFlag) {
            copyShort(target, next, count);
            next += count;
        } else {
            const uint8_t value = *next++;
            // A skipped zero run leaves the target bytes as they were but still advances target;
            // zeros in literal packets are copied regardless.
            if (value != 0 || !skipZeroRuns) fillShort(target, value, count);
        }
        target += count;
        remaining -= count;
    }
    return target;
}

void RunDecoder::skipRows(int32_t n) {
    for (int32_t row = 0; row < n && !atEnd(); ++row) {
        int32_t remaining = width;
        while (remaining > 0) {
            const uint8_t header = *next++;
            const int32_t count = header & countMask;
            // A run of any length stores one byte: 0x83 is followed by three bytes, 0x05 by one.
            next += (header & literalFlag) ? count : 1;
            remaining -= count;
        }
    }
}

}  // namespace graphics
