// The extension code that chooses a codec from a file name.
#pragma once

#include <cstdint>

namespace graphics {

// The first three characters after the name's last dot, upper-cased, packed
// little-endian (first character in bits 0-7): "x.pcx" gives the bytes "PCX\0".
// 0 when there is no dot or the dot is followed by a path separator.
uint32_t fileExtensionCode(const char* name);

// The code of a three-letter extension written in upper case, for tables.
constexpr uint32_t extensionCode(const char (&ext)[4]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(ext[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(ext[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(ext[2])) << 16);
}

// True when code is the code of one of the extensions in list, upper-case
// words of up to three letters separated by spaces ("BMP DIB RLE"); never for 0.
bool listsExtension(const char* list, uint32_t code);

}  // namespace graphics
