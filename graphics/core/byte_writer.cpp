// Checked little-endian writing.
#include "graphics/core/byte_writer.h"

namespace graphics {

// Funnels all output through write, whose first short fwrite clears ok_ for good and turns later
// writes into no-ops. Callers can therefore chain writes and check once, with finish.
void ByteWriter::write(const void* data, size_t n) {
    if (ok_ && n > 0 && std::fwrite(data, 1, n, file_) != n) ok_ = false;
}

void ByteWriter::writeU16(uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    write(b, 2);
}

void ByteWriter::writeU32(uint32_t value) {
    // Shifting fixes the byte order whatever the host's: 0x12345678 goes out as 78 56 34 12.
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    write(b, 4);
}

void ByteWriter::writeZeros(size_t n) {
    static const uint8_t zeros[64] = {};
    while (n > 0) {
        // 100 zeros go out as 64, then 36.
        const size_t chunk = n < sizeof zeros ? n : sizeof zeros;
        write(zeros, chunk);
        n -= chunk;
    }
}

bool ByteWriter::finish() {
    // fwrite may only have filled stdio's buffer, so a full disk can first show at this flush.
    if (std::fflush(file_) != 0 || std::ferror(file_)) ok_ = false;
    return ok_;
}

}  // namespace graphics
