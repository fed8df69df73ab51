// Unpacking and skipping RunPacked8 rows.
#include "graphics/canvas/run_decoder.h"

#include <cstring>

namespace graphics {

uint8_t rowBuffer[rowBufferSize];

namespace {

constexpr uint8_t literalFlag = 0x80;
constexpr uint8_t countMask = 0x7F;

}  // namespace

uint8_t* RunDecoder::decodeRow(uint8_t* target) {
    if (atEnd()) return target;
    int32_t remaining = width;
    while (remaining > 0) {
        const uint8_t header = *next++;
        const int32_t count = header & countMask;
        if (header & literalFlag) {
            std::memcpy(target, next, count);
            next += count;
        } else {
            const uint8_t value = *next++;
            if (value != 0 || !skipZeroRuns) std::memset(target, value, count);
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
            next += (header & literalFlag) ? count : 1;
            remaining -= count;
        }
    }
}

}  // namespace graphics
