// Where a reader takes its bytes from: an open stream, or bytes in memory that
// are read in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace graphics {

struct ByteSource {
    // A stream is the usual source, so one converts to a source as it is.
    ByteSource(std::FILE* stream) : file(stream) {}  // NOLINT(google-explicit-constructor)

    // data[0, size), neither copied nor changed; it must outlive every reader
    // of the source. An empty buffer (data may then be null) reads as an empty file.
    static ByteSource memory(const void* data, size_t size) {
        ByteSource source(nullptr);
        source.data = size > 0 ? static_cast<const uint8_t*>(data) : nullptr;
        source.size = source.data != nullptr ? size : 0;
        source.inMemory = true;
        return source;
    }

    bool readable() const { return file != nullptr || inMemory; }

    std::FILE* file = nullptr;
    const uint8_t* data = nullptr;  // with inMemory
    size_t size = 0;
    bool inMemory = false;
};

}  // namespace graphics
