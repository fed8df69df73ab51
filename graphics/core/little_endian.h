// Little-endian fields in bytes already in memory: the one place their byte
// order is spelt out, used by the byte reader and by decoders of header blocks.
#pragma once

#include <cstdint>

namespace graphics {

constexpr uint16_t loadU16le(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint32_t loadU32le(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace graphics
