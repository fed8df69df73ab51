// RunPacked8 packing, packet by packet.
#include "graphics/anim/run_packer.h"

#include <cstddef>
#include <cstring>

namespace graphics {
namespace {

// Turns rows of 8-bit pixels into run and literal packets in a buffer the caller supplies. pack
// sends each row through packRow, which keeps one packet open and emits it once the next pixel
// cannot join. Both emitters ask reserve for room first; a refusal sets overflow_ and travels back
// as false until pack returns 0. Each pack starts again at the front of the buffer, overwriting
// the previous result.
constexpr int32_t longestPacket = 127;
constexpr uint8_t literalFlag = 0x80;

}  // namespace

RunPacker::RunPacker(uint8_t* buffer, int32_t capacity, int16_t rowWidth, bool zeroSplitting)
    : start_(buffer),
      limit_(buffer + (capacity > 0 ? capacity : 0)),
      cursor_(buffer),
      rowWidth_(rowWidth),
      zeroSplitting_(zeroSplitting) {}

int32_t RunPacker::pack(const uint8_t* rows, int32_t pitch, int16_t height) {
    cursor_ = start_;
    overflow_ = false;
    // packRow reads row[0] unconditionally, so empty input has to stop here; it is reported as
    // overflow.
    if (rowWidth_ <= 0 || height <= 0) {
        overflow_ = true;
        return 0;
    }
    for (int32_t y = 0; y < height; ++y) {
        if (!packRow(rows + static_cast<ptrdiff_t>(y) * pitch)) return 0;
    }
    // Every packet left more than one byte free, so the end byte fits and the
    // whole is shorter than the buffer.
    *cursor_++ = 0;
    return static_cast<int32_t>(cursor_ - start_);
}

bool RunPacker::packRow(const uint8_t* row) {
    // The packet in progress: a run of value, or a literal starting at literal.
    bool inRun = true;
    uint8_t value = row[0];
    const uint8_t* literal = nullptr;
    int32_t count = 1;
    for (int32_t i = 1; i < rowWidth_; ++i) {
        const uint8_t b = row[i];
        if (inRun) {
            if (b == value && count < longestPacket) {
                ++count;
            } else if (count > 1 || (zeroSplitting_ && (value == 0 || b == 0))) {
                // With zero splitting a 0 never enters a literal, not even as
                // its first pixel: a lone 0 stays a run of one.
                if (!emitRun(value, count)) return false;
                value = b;
                count = 1;
            } else {
                inRun = false;
                literal = row + i - 1;
                count = 2;
            }
        } else if (count == longestPacket || (b == 0 && zeroSplitting_)) {
            if (!emitLiteral(literal, count)) return false;
            inRun = true;
            value = b;
            count = 1;
        } else if (count >= 3 && b == row[i - 1] && b == row[i - 2]) {
            if (!emitLiteral(literal, count - 2)) return false;
            inRun = true;
            value = b;
            count = 3;
        } else {
            ++count;
        }
    }
    return inRun ? emitRun(value, count) : emitLiteral(literal, count);
}

bool RunPacker::reserve(int32_t n) {
    // With 10 bytes free, n = 8 passes and leaves 2, while n = 9 is refused.
    if (limit_ - cursor_ <= n + 1) {
        overflow_ = true;
        return false;
    }
    return true;
}

bool RunPacker::emitRun(uint8_t value, int32_t count) {
    if (!reserve(2)) return false;
    cursor_[0] = static_cast<uint8_t>(count);
    cursor_[1] = value;
    cursor_ += 2;
    return true;
}

bool RunPacker::emitLiteral(const uint8_t* first, int32_t count) {
    // Room for the whole packet is checked before its first byte is written, so a refusal leaves
    // no partial packet.
    if (!reserve(1 + count)) return false;
    *cursor_++ = static_cast<uint8_t>(literalFlag + count);
    std::memcpy(cursor_, first, static_cast<size_t>(count));
    cursor_ += count;
    return true;
}

}  // namespace graphics
