// Fuzz target for the PNG reader, from memory (see picture_target.h).
// The checksums of the input's chunks are put right first: otherwise nearly
// every change the fuzzer makes is refused at the checksum, and libpng's
// checksum refusal is tested elsewhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture_target.h"

namespace {

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

uint32_t bigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// Rewrites the checksum of every whole chunk after the 8-byte signature.
void fixChecksums(uint8_t* data, size_t size) {
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return;
        const uint32_t crc = crc32(data + at + 4, length + 4);
        uint8_t* stored = data + at + 8 + length;
        stored[0] = static_cast<uint8_t>(crc >> 24);
        stored[1] = static_cast<uint8_t>(crc >> 16);
        stored[2] = static_cast<uint8_t>(crc >> 8);
        stored[3] = static_cast<uint8_t>(crc);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    void* copy = std::malloc(size + 1);
    if (copy == nullptr) return 0;
    std::memcpy(copy, data, size);
    fixChecksums(static_cast<uint8_t*>(copy), size);
    const uint8_t* fixed = static_cast<const uint8_t*>(copy);
    fuzzing::fuzzPicture(fixed, size, graphics::extensionCode("PNG"));
    std::free(copy);
    return 0;
}
