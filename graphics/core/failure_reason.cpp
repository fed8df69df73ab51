// The reason buffer: one per thread, fixed in size, so that a success costs
// nothing and a failure never allocates.
#include "graphics/core/failure_reason.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace graphics {
namespace {

constexpr int reasonCapacity = 192;
thread_local char reasonText[reasonCapacity] = {};

}  // namespace

const char* failureReason() { return reasonText; }

void clearFailureReason() { reasonText[0] = '\0'; }

bool hasFailureReason() { return reasonText[0] != '\0'; }

ErrorCode failWith(ErrorCode code, const char* format, ...) {
    if (reasonText[0] != '\0') return code;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(reasonText, sizeof reasonText, format, arguments);
    va_end(arguments);
    return code;
}

void setFailureReason(const char* text) {
    if (text == nullptr) text = "";
    std::snprintf(reasonText, sizeof reasonText, "%s", text);
}

}  // namespace graphics
