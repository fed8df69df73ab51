// A read-only stream over bytes in memory, so that every reader that takes a
// file stream reads from memory through the very same code.
#pragma once

#include <cstddef>
#include <cstdio>

namespace graphics {

// A stream reading data[0, size) from its start, or null when none can be had.
// The bytes are neither copied nor changed and must outlive the stream; an
// empty buffer (data may then be null) reads as an empty file.
std::FILE* openMemoryStream(const void* data, size_t size);

}  // namespace graphics
