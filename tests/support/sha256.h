// SHA-256 for comparing decoded pixels with reference hashes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

// The digest of size bytes at data as 64 lower-case hex digits.
std::string sha256Hex(const uint8_t* data, size_t size);

}  // namespace testing_support
