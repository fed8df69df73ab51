// Window classes and windows: registration, creation, showing, sizes,
// fullscreen, and the trampoline from the native window procedure into the
// platform's.
#include <cstring>
#include <vector>

#include "platform/win32/win32_state.h"

namespace platform {
namespace win32 {
namespace {

// Ties native windows to the platform's own Window objects and procedures. Native classes
// registered here share one trampoline, so a table remembers which procedure belongs to which
// class name, and a class must be registered before a window of it can be created. Creation passes
// the Window through to WM_NCCREATE, where the trampoline stores it in the window's user data for
// later messages to find. Translated messages go to the window's procedure, with the native
// original kept on a small stack while it is being answered. The table and the stack are shared
// and have no lock.
struct ClassRecord {
    std::string name;
    WindowProc procedure = nullptr;
};

// Being a local static, the table is built on first use, so it does not depend on the
// initialisation order of other files.
std::vector<ClassRecord>& classes() {
    static std::vector<ClassRecord> records;
    return records;
}

// Creation and adjustWindowRect both use this mapping, so a rectangle computed for a style fits
// the frame the window really gets.
DWORD nativeStyle(uint32_t style) {
    DWORD out = WS_OVERLAPPED | WS_CLIPCHILDREN;
    if ((style & WindowStyle::Caption) != 0) out |= WS_CAPTION;
    if ((style & WindowStyle::SizingFrame) != 0) out |= WS_THICKFRAME;
    if ((style & WindowStyle::SystemMenu) != 0) out |= WS_SYSMENU;
    if ((style & WindowStyle::MinimiseBox) != 0) out |= WS_MINIMIZEBOX;
    if ((style & WindowStyle::MaximiseBox) != 0) out |= WS_MAXIMIZEBOX;
    return out;
}

// The native message being answered, so that defaultWindowProc can hand it
// to DefWindowProc with its own parameters.
struct Answering {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Lets defaultWindowProc tell whether it is asked about this very message or about another one
    // sent on by the procedure.
    MessageId id;
};
// Answers nest when a procedure does something that makes the system send another message at once.
// Beyond 64 levels the trampoline leaves messages to the system instead of writing past the array.
constexpr int deepestAnswer = 64;
Answering answering[deepestAnswer];
// The number of entries in use; the message being answered now is at answerDepth - 1.
int answerDepth = 0;

}  // namespace

HINSTANCE instance() { return GetModuleHandleA(nullptr); }

// User data holds a Window pointer only where the trampoline is the window procedure, and a
// pointer from another process would mean nothing here, so both are checked before the cast. The
// result is also null before WM_NCCREATE and after WM_NCDESTROY.
Window* windowOf(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId()) return nullptr;
    WNDPROC procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    if (procedure != trampoline) return nullptr;
    return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// The Window belongs to the native window once WM_NCCREATE has stored it, and is freed here on
// WM_NCDESTROY, however the destruction was started.
LRESULT CALLBACK trampoline(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* window = static_cast<Window*>(creation->lpCreateParams);
        window->hwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    Window* window = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        // The system finishes with the window first; then the user data is cleared before the
        // delete, so that no later lookup can find a freed Window.
        const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        delete window;
        return result;
    }
    // The program paints every pixel; erasing first would only flicker.
    if (message == WM_ERASEBKGND) return 1;
    MessageId id = MessageId::None;
    uintptr_t w = 0;
    intptr_t l = 0;
    const MSG native{hwnd, message, wParam, lParam, 0, {}};
    // Messages sent before the window is ready, such as those during CreateWindowExA, get the
    // system's default. translateNative comes last, so it runs only when its result can be
    // delivered.
    if (window == nullptr || !window->ready || window->procedure == nullptr || answerDepth == deepestAnswer ||
        !translateNative(native, id, w, l)) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    answering[answerDepth++] = Answering{hwnd, message, wParam, lParam, id};
    // The procedure may destroy the window, which frees the Window object, so nothing after this
    // call touches it.
    const intptr_t result = window->procedure(window, id, w, l);
    --answerDepth;
    return result;
}

// Built on the first call and shared by later ones. The handle is a stock object, which belongs to
// the system and need not be deleted.
LogicalPalette* stockPalette() {
    static LogicalPalette* stock = [] {
        auto* palette = new LogicalPalette;
        palette->handle = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
        palette->stock = true;
        return palette;
    }();
    return stock;
}

}  // namespace win32

bool registerClass(const WindowClass& windowClass) {
    if (windowClass.name == nullptr || windowClass.procedure == nullptr) return false;
    WNDCLASSA native{};
    native.style = windowClass.style;
    native.lpfnWndProc = win32::trampoline;
    native.hInstance = win32::instance();
    native.hCursor = windowClass.cursor != nullptr ? windowClass.cursor->handle : LoadCursorA(nullptr, IDC_ARROW);
    native.lpszClassName = windowClass.name;
    // The table is changed only after the system accepts the class, so a name registered twice
    // fails here and keeps its first procedure.
    if (RegisterClassA(&native) == 0) return false;
    win32::classes().push_back(win32::ClassRecord{windowClass.name, windowClass.procedure});
    return true;
}

bool unregisterClass(const char* name) {
    // The system refuses while a window of the class still exists, and the record then stays too.
    if (name == nullptr || UnregisterClassA(name, win32::instance()) == 0) return false;
    std::erase_if(win32::classes(), [&](const win32::ClassRecord& record) { return record.name == name; });
    return true;
}

// Turns a client rectangle into the window rectangle around it, for a window without a menu. On
// failure rect is left as it was.
bool adjustWindowRect(Rect& rect, uint32_t style) {
    RECT native{rect.left, rect.top, rect.right, rect.bottom};
    if (AdjustWindowRect(&native, win32::nativeStyle(style), FALSE) == 0) return false;
    rect = Rect{native.left, native.top, native.right, native.bottom};
    return true;
}

Window* createWindow(const char* className, const char* title, uint32_t style, int x, int y, int width, int height) {
    if (className == nullptr) return nullptr;
    WindowProc procedure = nullptr;
    for (const win32::ClassRecord& record : win32::classes()) {
        if (record.name == className) procedure = record.procedure;
    }
    if (procedure == nullptr) return nullptr;
    auto* window = new Window;
    window->procedure = procedure;
    // The default position is asked for through x alone; y is then ignored, whatever it holds.
    const int left = x == UseDefaultPosition ? CW_USEDEFAULT : x;
    const int top = x == UseDefaultPosition ? CW_USEDEFAULT : y;
    const HWND hwnd = CreateWindowExA(0, className, title != nullptr ? title : "", win32::nativeStyle(style), left, top,
                                      width, height, nullptr, nullptr, win32::instance(), window);
    if (hwnd == nullptr) {
        // A window that failed after WM_NCCREATE was freed with WM_NCDESTROY.
        if (window->hwnd == nullptr) delete window;
        return nullptr;
    }
    // From here on the trampoline delivers messages to the procedure; those sent during creation
    // did not reach it.
    window->ready = true;
    return window;
}

void showWindow(Window* window) {
    if (window == nullptr) return;
    ShowWindow(window->hwnd, SW_SHOW);
    // Paints at once, if anything needs it, instead of waiting for the message loop.
    UpdateWindow(window->hwnd);
}

// WM_NCDESTROY arrives before DestroyWindow returns, so after a true result the pointer is already
// dangling.
bool destroyWindow(Window* window) { return window != nullptr && DestroyWindow(window->hwnd) != 0; }

bool getClientRect(Window* window, Rect& out) {
    RECT native{};
    if (window == nullptr || GetClientRect(window->hwnd, &native) == 0) return false;
    out = Rect{native.left, native.top, native.right, native.bottom};
    return true;
}

bool invalidateRect(Window* window, const Rect* area, bool erase) {
    if (window == nullptr) return false;
    if (area == nullptr) return InvalidateRect(window->hwnd, nullptr, erase) != 0;
    const RECT native{area->left, area->top, area->right, area->bottom};
    return InvalidateRect(window->hwnd, &native, erase) != 0;
}

intptr_t defaultWindowProc(Window* window, MessageId message, uintptr_t wParam, intptr_t lParam) {
    // Inside the answer to a native message the system's own default applies.
    if (win32::answerDepth > 0) {
        const win32::Answering& top = win32::answering[win32::answerDepth - 1];
        // A procedure may pass on another message or another window than the one being answered;
        // those get the plain defaults below.
        if (window != nullptr && top.hwnd == window->hwnd && top.id == message) {
            return DefWindowProcA(top.hwnd, top.message, top.wParam, top.lParam);
        }
    }
    (void)wParam;
    (void)lParam;
    if (window == nullptr) return 0;
    if (message == MessageId::Close) destroyWindow(window);
    // An area left invalid would bring the paint message back again and again.
    if (message == MessageId::Paint) ValidateRect(window->hwnd, nullptr);
    return 0;
}

bool setFullscreen(Window* window, bool fullscreen) {
    if (window == nullptr) return false;
    if (fullscreen == window->fullscreen) return true;
    const HWND hwnd = window->hwnd;
    if (fullscreen) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        window->windowedPlace.length = sizeof window->windowedPlace;
        // Both queries come before any change, so a failure leaves the window as it was.
        if (GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor) == 0 ||
            GetWindowPlacement(hwnd, &window->windowedPlace) == 0) {
            return false;
        }
        window->windowedStyle = GetWindowLongPtrA(hwnd, GWL_STYLE);
        // Set before the style and size change, because those send messages at once and a
        // procedure asking isFullscreen must see the new state.
        window->fullscreen = true;
        // A borderless window over the whole monitor: no mode change to undo.
        SetWindowLongPtrA(hwnd, GWL_STYLE, (window->windowedStyle & WS_VISIBLE) | WS_POPUP);
        const RECT& area = monitor.rcMonitor;
        // Sizes are differences of edges: a monitor from 1920 to 3840 gives left 1920 and width
        // 1920. SWP_FRAMECHANGED makes the new style take effect on the frame.
        SetWindowPos(hwnd, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        return true;
    }
    window->fullscreen = false;
    SetWindowLongPtrA(hwnd, GWL_STYLE, window->windowedStyle);
    SetWindowPlacement(hwnd, &window->windowedPlace);
    // Moves and resizes nothing; it only has the frame worked out again for the restored style.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    return true;
}

bool isFullscreen(Window* window) { return window != nullptr && window->fullscreen; }

}  // namespace platform
