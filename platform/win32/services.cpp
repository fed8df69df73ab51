// Message boxes and the millisecond clock.
#include "platform/win32/win32_state.h"

namespace platform {

void messageBox(const char* text) { MessageBoxA(nullptr, text != nullptr ? text : "", nullptr, MB_OK); }

uint32_t tickCount() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const int64_t seconds = now.QuadPart / frequency.QuadPart;
    const int64_t rest = now.QuadPart % frequency.QuadPart;
    return static_cast<uint32_t>(seconds * 1000 + rest * 1000 / frequency.QuadPart);
}

}  // namespace platform
