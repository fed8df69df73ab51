// Screenshots where the target has no PNG writer (WebAssembly): none are written.
#include "platform/headless/headless_state.h"

namespace platform::headless {

bool writeScreenshotPng(std::FILE*, const uint32_t*, int, int) { return false; }

}  // namespace platform::headless
