// A reader over a file stream or bytes in memory that never reads past what the
// data holds: every read says whether it got all its bytes, and the data's
// length is known up front so that sizes claimed by a header can be checked
// before they are trusted. Bytes in memory are handed out in place, with no
// stream and no copy in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "graphics/core/byte_source.h"

namespace graphics {

class ByteReader {
public:
    // Reads a stream from its current position (its length is measured once),
    // or bytes in memory from their start.
    explicit ByteReader(const ByteSource& source);

    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Total length of the file in bytes (0 when it cannot be measured).
    int64_t length() const { return length_; }
    int64_t position() const { return position_; }
    int64_t remaining() const { return length_ - position_; }

    // Moves to an absolute offset; false (and no move) when it lies outside the file.
    bool seek(int64_t offset);
    // Reads exactly n bytes or returns false; on false the position is unspecified.
    bool read(void* target, size_t n);
    bool skip(int64_t n) { return n >= 0 && n <= remaining() && seek(position_ + n); }

    bool readU8(uint8_t& value) {
        // Inline fast path: run-length decoders take one byte at a time.
        if (bufferStart_ < bufferEnd_) {
            value = window_[bufferStart_++];
            ++position_;
            return true;
        }
        return read(&value, 1);
    }
    // The bytes from the position on, straight from the buffer: at least
    // wanted of them (wanted at most bufferCapacity, or any number in memory)
    // unless the data ends sooner, and available says how many. For decoders that take many small
    // pieces; they hand back what they used with advance. Null when none is left.
    const uint8_t* buffered(size_t wanted, size_t& available);
    void advance(size_t n) {  // n at most the last available
        bufferStart_ += n;
        position_ += static_cast<int64_t>(n);
    }
    static constexpr size_t bufferCapacity = 16384;
    // The next n bytes in place, moving past them; null (and no move) when they
    // are not all held at once: data in memory holds every byte it has, a
    // stream at most bufferCapacity.
    const uint8_t* take(size_t n) {
        size_t available = 0;
        const uint8_t* bytes = buffered(n, available);
        if (bytes == nullptr || available < n) return n == 0 ? window_ + bufferStart_ : nullptr;
        advance(n);
        return bytes;
    }

    bool readU16(uint16_t& value);  // little-endian
    bool readU32(uint32_t& value);  // little-endian
    bool readI16(int16_t& value);
    bool readI32(int32_t& value);

private:
    bool refill();

    std::FILE* file_;  // null for data in memory
    int64_t length_ = 0;
    int64_t position_ = 0;  // offset of the next byte handed out
    // The bytes at hand: buffer_ for a stream, all of the data in memory.
    const uint8_t* window_;
    size_t bufferStart_ = 0;  // next unread byte in window_
    size_t bufferEnd_ = 0;    // bytes valid in window_
    uint8_t buffer_[bufferCapacity];
};

}  // namespace graphics
