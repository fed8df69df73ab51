// Unpacking and skipping RunPacked8 rows.
#include "graphics/core/run_decoder.h"

#include <cstring>

#include "graphics/core/short_moves.h"

namespace graphics {

uint8_t rowBuffer[rowBufferSize];

namespace {

constexpr uint8_t literalFlag = 0x80;
constexpr uint8_t countMask = 0x7F;

// One word of the select: zero source bytes keep the target byte. Adding 0x7F
// to each byte's low seven bits sets its top bit unless the byte is 0, without
// carrying into the next byte. The target is read only when the word holds a
// 0: it is mostly bytes the packet before has just stored in a word that
// straddles this one, which a load could not take from the store in flight.
template <typename Word>
void selectChunk(uint8_t* target, const uint8_t* source) {
    constexpr Word lows = static_cast<Word>(~Word{0}) / 0xFF;
    constexpr Word sevenBits = lows * 0x7F;
    constexpr Word topBits = lows * 0x80;
    Word from;
    std::memcpy(&from, source, sizeof from);
    const Word nonZero = (((from & sevenBits) + sevenBits) | from) & topBits;
    if (nonZero != topBits) {
        Word to;
        std::memcpy(&to, target, sizeof to);
        const Word keep = static_cast<Word>((nonZero >> 7) * 0xFF);
        from = static_cast<Word>((from & keep) | (to & ~keep));
    }
    std::memcpy(target, &from, sizeof from);
}

// copyShort that leaves the target where the source byte is 0. Overlapping
// words are harmless: a second select of a byte gives what the first did.
void copyNonZeroShort(uint8_t* target, const uint8_t* source, int32_t n) {
    if (n >= 8) {
        for (int32_t k = 0; k + 8 < n; k += 8) selectChunk<uint64_t>(target + k, source + k);
        selectChunk<uint64_t>(target + n - 8, source + n - 8);
    } else if (n >= 4) {
        selectChunk<uint32_t>(target, source);
        selectChunk<uint32_t>(target + n - 4, source + n - 4);
    } else if (n >= 2) {
        selectChunk<uint16_t>(target, source);
        selectChunk<uint16_t>(target + n - 2, source + n - 2);
    } else if (n == 1 && *source != 0) {
        *target = *source;
    }
}

// One row from p into target; returns the packed byte after it. The read
// position and the flag are locals: the stores into target could alias the
// decoder's fields, which would reload them every packet.
inline const uint8_t* unpackRow(const uint8_t* p, uint8_t* target, int32_t width, bool skipZeros) {
    for (int32_t remaining = width; remaining > 0;) {
        const uint8_t header = *p++;
        const int32_t count = header & countMask;
        if (header & literalFlag) {
            if (skipZeros) {
                copyNonZeroShort(target, p, count);
            } else {
                copyShort(target, p, count);
            }
            p += count;
        } else {
            const uint8_t value = *p++;
            if (value != 0 || !skipZeros) fillShort(target, value, count);
        }
        target += count;
        remaining -= count;
    }
    return p;
}

}  // namespace

uint8_t* RunDecoder::decodeRow(uint8_t* target) {
    if (atEnd()) return target;
    next = unpackRow(next, target, width, skipZeroRuns != 0);
    return target + width;
}

int32_t RunDecoder::decodeRows(uint8_t* target, intptr_t pitch, int32_t rows) {
    return decodeRowsWith(bestRunKernel(), target, pitch, rows);
}

int32_t RunDecoder::decodeRowsWith(RunKernel kernel, uint8_t* target, intptr_t pitch, int32_t rows) {
    if (kernel != RunKernel::Portable)
        return unpackRowsWith(kernel, next, next, target, pitch, rows, width, skipZeroRuns != 0);
    const uint8_t* p = next;
    const int32_t w = width;
    const bool skipZeros = skipZeroRuns != 0;
    int32_t row = 0;
    for (; row < rows && *p != 0; ++row, target += pitch) p = unpackRow(p, target, w, skipZeros);
    next = p;
    return row;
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
