// Bounded, buffered reading of little-endian file data.
#include "graphics/core/byte_reader.h"

#include <algorithm>
#include <cstring>

#include "graphics/core/little_endian.h"

namespace graphics {

namespace {
constexpr size_t streamBlock = 8192;
}  // namespace

ByteReader::ByteReader(const ByteSource& source) : file_(source.file), window_(buffer_) {
    if (source.inMemory) {
        // All of the data is the buffer, and the stream is never used.
        file_ = nullptr;
        window_ = source.data != nullptr ? source.data : buffer_;
        length_ = static_cast<int64_t>(source.size);
        bufferEnd_ = source.size;
        return;
    }
    if (file_ == nullptr) return;
    const long start = std::ftell(file_);
    if (start >= 0 && std::fseek(file_, 0, SEEK_END) == 0) {
        const long end = std::ftell(file_);
        if (end >= start) length_ = end;
        std::fseek(file_, start, SEEK_SET);
        position_ = start;
    }
}

bool ByteReader::seek(int64_t offset) {
    if (offset < 0 || offset > length_) return false;
    // Stay inside the buffer when we can: the readers skip small gaps often.
    const int64_t bufferBase = position_ - static_cast<int64_t>(bufferStart_);
    if (offset >= bufferBase && offset <= bufferBase + static_cast<int64_t>(bufferEnd_)) {
        bufferStart_ = static_cast<size_t>(offset - bufferBase);
        position_ = offset;
        return true;
    }
    if (file_ == nullptr || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    bufferStart_ = bufferEnd_ = 0;
    position_ = offset;
    return true;
}

bool ByteReader::refill() {
    if (file_ == nullptr) return false;
    window_ = buffer_;
    bufferStart_ = 0;
    bufferEnd_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    return bufferEnd_ > 0;
}

bool ByteReader::read(void* target, size_t n) {
    if (static_cast<int64_t>(n) > remaining()) return false;
    auto* out = static_cast<uint8_t*>(target);
    while (n > 0) {
        if (bufferStart_ == bufferEnd_) {
            // Large reads go straight into the target.
            if (n >= sizeof buffer_ && file_ != nullptr) {
                // The buffer no longer holds the bytes just before position_, so
                // seek must not look into it.
                bufferStart_ = bufferEnd_ = 0;
                const size_t got = std::fread(out, 1, n, file_);
                position_ += static_cast<int64_t>(got);
                return got == n;
            }
            if (!refill()) return false;
        }
        const size_t take = std::min(n, bufferEnd_ - bufferStart_);
        std::memcpy(out, window_ + bufferStart_, take);
        bufferStart_ += take;
        position_ += static_cast<int64_t>(take);
        out += take;
        n -= take;
    }
    return true;
}

const uint8_t* ByteReader::buffered(size_t wanted, size_t& available) {
    size_t held = bufferEnd_ - bufferStart_;
    if (held < wanted && static_cast<int64_t>(held) < remaining() && file_ != nullptr) {
        // Keep what is held at the front and fill the rest of the buffer.
        std::memmove(buffer_, buffer_ + bufferStart_, held);
        bufferStart_ = 0;
        bufferEnd_ = held;
        // Whole blocks of 8 KiB: stdio hands reads of whole blocks of its
        // buffer's size straight through instead of copying them via its buffer.
        const size_t room = sizeof buffer_ - held;
        const size_t ask = room >= streamBlock ? room / streamBlock * streamBlock : room;
        while (bufferEnd_ < held + ask && static_cast<int64_t>(bufferEnd_ - bufferStart_) < remaining()) {
            const size_t got = std::fread(buffer_ + bufferEnd_, 1, held + ask - bufferEnd_, file_);
            if (got == 0) break;
            bufferEnd_ += got;
        }
        held = bufferEnd_;
    }
    available = held;
    return held > 0 ? window_ + bufferStart_ : nullptr;
}

bool ByteReader::readU16(uint16_t& value) {
    uint8_t b[2];
    if (!read(b, 2)) return false;
    value = loadU16le(b);
    return true;
}

bool ByteReader::readU32(uint32_t& value) {
    uint8_t b[4];
    if (!read(b, 4)) return false;
    value = loadU32le(b);
    return true;
}

bool ByteReader::readI16(int16_t& value) {
    uint16_t u;
    if (!readU16(u)) return false;
    value = static_cast<int16_t>(u);
    return true;
}

bool ByteReader::readI32(int32_t& value) {
    uint32_t u;
    if (!readU32(u)) return false;
    value = static_cast<int32_t>(u);
    return true;
}

}  // namespace graphics
