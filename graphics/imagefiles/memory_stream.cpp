// Memory streams through fmemopen, which reads a buffer as a seekable stream.
#include "graphics/imagefiles/memory_stream.h"

namespace graphics {

std::FILE* openMemoryStream(const void* data, size_t size) {
    static char nothing = 0;
    if (data == nullptr || size == 0) return fmemopen(&nothing, 0, "rb");
    // A stream opened for reading never writes to its buffer.
    return fmemopen(const_cast<void*>(data), size, "rb");
}

}  // namespace graphics
