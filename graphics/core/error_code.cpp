// The message table of ErrorCode, indexed by the negated code.
#include "graphics/core/error_code.h"

#include <array>
#include <cstddef>

namespace graphics {

namespace {

constexpr std::array<const char*, 12> messages = {
    "NO ERROR",
    "Out of memory",
    "Can't open file",
    "Read error",
    "Write error",
    "Invalid filename or extension",
    "File/data format is bad",
    "Missing driver",
    "Driver/file is wrong version",
    "Invalid mode",
    "Can't access device",
    "Exceeded limit",
};

}  // namespace

const char* errorMessage(ErrorCode code) {
    // Widen before negating so that INT32_MIN cannot overflow.
    const int64_t index = -static_cast<int64_t>(code);
    if (index < 0 || index >= static_cast<int64_t>(messages.size())) {
        return "Unknown error";
    }
    return messages[static_cast<std::size_t>(index)];
}

}  // namespace graphics
