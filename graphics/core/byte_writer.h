// A writer over a file stream that remembers whether every write went through,
// so that a full disk is reported as WriteError and never as success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace graphics {

class ByteWriter {
public:
    // Writes to file, which stays the caller's; nothing is written until a write.
    explicit ByteWriter(std::FILE* file) : file_(file) {}

    // n bytes as they are; a failure is remembered and reported by finish.
    void write(const void* data, size_t n);
    void writeU8(uint8_t value) { write(&value, 1); }
    void writeU16(uint16_t value);  // little-endian
    void writeU32(uint32_t value);  // little-endian
    // n zero bytes.
    void writeZeros(size_t n);

    // Flushes the stream; true when every write so far and the flush succeeded.
    bool finish();
    bool ok() const { return ok_; }

private:
    std::FILE* file_;
    bool ok_ = true;
};

}  // namespace graphics
