// Message boxes and the millisecond clock.
#include <memory>
#include <new>

#include "platform/win32/win32_state.h"

namespace platform {

// Texts are UTF-8, as names are; one beyond ASCII (a file name, say) goes
// through the wide call, which the system's code page cannot spoil.
void messageBox(const char* text) {
    if (text == nullptr) text = "";
    bool ascii = true;
    for (const char* at = text; *at != 0; ++at) ascii = ascii && static_cast<unsigned char>(*at) < 0x80;
    const int length = ascii ? 0 : MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) {
        MessageBoxA(nullptr, text, nullptr, MB_OK);
        return;
    }
    const std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[static_cast<size_t>(length)]);
    if (wide == nullptr || MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.get(), length) != length) {
        MessageBoxA(nullptr, text, nullptr, MB_OK);
        return;
    }
    MessageBoxW(nullptr, wide.get(), nullptr, MB_OK);
}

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
