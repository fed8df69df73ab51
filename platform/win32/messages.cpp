// The message loop over the native queue: native messages become the
// platform's, translateMessage and dispatchMessage reach TranslateMessage and
// DispatchMessage, and runLoop paces its turns with a timed wait.
#include <windows.h>

#include <windowsx.h>

#include "platform/win32/win32_state.h"

namespace platform {
namespace win32 {
namespace {

// The native message getMessage or peekMessage handed out last, for
// translateMessage and dispatchMessage.
MSG lastNative{};
Message lastMessage;

uint16_t typedByKey(WPARAM key) {
    switch (key) {
        case VK_ESCAPE: return 27;
        case VK_RETURN: return 13;
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        default: return 0;
    }
}

bool sameMessage(const Message& a, const Message& b) {
    return a.window == b.window && a.id == b.id && a.wParam == b.wParam && a.lParam == b.lParam;
}

// Takes the next native message (waiting for one with wait) and answers it
// as the platform's. Messages the platform does not name are dispatched
// here and the next one is taken.
bool nextMessage(Message& out, bool wait) {
    while (true) {
        pollPads();
        if (takePadMessage(out)) return true;
        MSG native{};
        if (PeekMessageA(&native, nullptr, 0, 0, PM_REMOVE) == 0) {
            if (!wait) return false;
            // A pad may change while the queue is quiet: wake now and then to look.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (native.message == WM_QUIT) {
            out = Message{nullptr, MessageId::Quit, static_cast<uintptr_t>(native.wParam), 0};
            return true;
        }
        Message translated;
        translated.window = windowOf(native.hwnd);
        if (translated.window != nullptr && translated.window->ready &&
            translateNative(native, translated.id, translated.wParam, translated.lParam)) {
            lastNative = native;
            lastMessage = translated;
            out = translated;
            return true;
        }
        TranslateMessage(&native);
        DispatchMessageA(&native);
    }
}

}  // namespace

bool translateNative(const MSG& native, MessageId& id, uintptr_t& wParam, intptr_t& lParam) {
    wParam = static_cast<uintptr_t>(native.wParam);
    lParam = static_cast<intptr_t>(native.lParam);
    // Mouse messages pack the client point as the platform does.
    const intptr_t point = static_cast<intptr_t>(static_cast<uint32_t>(native.lParam));
    switch (native.message) {
        case WM_DESTROY:
            id = MessageId::Destroy;
            wParam = 0;
            lParam = 0;
            return true;
        case WM_SIZE:
            if (native.wParam > SIZE_MAXIMIZED) return false;
            id = MessageId::Size;
            lParam = static_cast<intptr_t>(static_cast<uint32_t>(native.lParam));
            return true;
        case WM_PAINT:
            id = MessageId::Paint;
            wParam = 0;
            lParam = 0;
            return true;
        case WM_CLOSE: id = MessageId::Close; return true;
        case WM_QUERYNEWPALETTE: id = MessageId::QueryNewPalette; return true;
        case WM_PALETTECHANGED:
            id = MessageId::PaletteChanged;
            wParam = windowParam(windowOf(reinterpret_cast<HWND>(native.wParam)));
            return true;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            const bool down = native.message == WM_KEYDOWN;
            id = down ? MessageId::KeyDown : MessageId::KeyUp;
            lParam = keyParam(typedByKey(native.wParam), down && (native.lParam & KeyWasDown) != 0);
            return true;
        }
        case WM_CHAR:
            id = MessageId::Char;
            lParam = 0;
            return true;
        case WM_MOUSEMOVE:
            id = MessageId::MouseMove;
            lParam = point;
            return true;
        case WM_LBUTTONDOWN:
            id = MessageId::LeftButtonDown;
            lParam = point;
            return true;
        case WM_LBUTTONUP:
            id = MessageId::LeftButtonUp;
            lParam = point;
            return true;
        case WM_LBUTTONDBLCLK:
            id = MessageId::LeftButtonDoubleClick;
            lParam = point;
            return true;
        case WM_RBUTTONDOWN:
            id = MessageId::RightButtonDown;
            lParam = point;
            return true;
        case WM_RBUTTONUP:
            id = MessageId::RightButtonUp;
            lParam = point;
            return true;
        case WM_RBUTTONDBLCLK:
            id = MessageId::RightButtonDoubleClick;
            lParam = point;
            return true;
        case WM_MBUTTONDOWN:
            id = MessageId::MiddleButtonDown;
            lParam = point;
            return true;
        case WM_MBUTTONUP:
            id = MessageId::MiddleButtonUp;
            lParam = point;
            return true;
        case WM_MBUTTONDBLCLK:
            id = MessageId::MiddleButtonDoubleClick;
            lParam = point;
            return true;
        case WM_MOUSEWHEEL: {
            // The wheel's point is on the screen; the platform's is in the client area.
            POINT at{GET_X_LPARAM(native.lParam), GET_Y_LPARAM(native.lParam)};
            ScreenToClient(native.hwnd, &at);
            id = MessageId::MouseWheel;
            wParam = static_cast<uintptr_t>(static_cast<intptr_t>(GET_WHEEL_DELTA_WPARAM(native.wParam)));
            lParam = pointParam(at.x, at.y);
            return true;
        }
        case WM_ACTIVATE:
            id = MessageId::Activate;
            wParam = LOWORD(native.wParam) != WA_INACTIVE ? 1 : 0;
            lParam = 0;
            return true;
        default: return false;
    }
}

}  // namespace win32

bool getMessage(Message& out) {
    win32::nextMessage(out, true);
    return out.id != MessageId::Quit;
}

bool peekMessage(Message& out) { return win32::nextMessage(out, false); }

bool waitMessage(uint32_t timeoutMilliseconds) {
    const uint32_t start = tickCount();
    while (true) {
        win32::pollPads();
        if (win32::padMessageWaiting()) return true;
        MSG native{};
        if (PeekMessageA(&native, nullptr, 0, 0, PM_NOREMOVE) != 0) return true;
        const uint32_t passed = tickCount() - start;
        if (passed >= timeoutMilliseconds) return false;
        const DWORD left = timeoutMilliseconds - passed;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 50 ? left : 50, QS_ALLINPUT);
    }
}

bool translateMessage(const Message& message) {
    if (!win32::sameMessage(message, win32::lastMessage)) return false;
    return TranslateMessage(&win32::lastNative) != 0;
}

intptr_t dispatchMessage(const Message& message) {
    if (win32::sameMessage(message, win32::lastMessage) && win32::lastNative.hwnd != nullptr) {
        return DispatchMessageA(&win32::lastNative);
    }
    if (message.window == nullptr || message.window->procedure == nullptr) return 0;
    return message.window->procedure(message.window, message.id, message.wParam, message.lParam);
}

void postQuitMessage(int exitCode) { PostQuitMessage(exitCode); }

void runLoop(LoopTurn turn, void* context, bool paced) {
    HDC screen = GetDC(nullptr);
    int refresh = screen != nullptr ? GetDeviceCaps(screen, VREFRESH) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    // 0 and 1 stand for the hardware's default rate.
    if (refresh <= 1) refresh = 60;
    const double period = 1000.0 / refresh;
    double next = tickCount() + period;
    while (turn(context)) {
        if (!paced) continue;
        const double now = tickCount();
        if (next - now > 0) {
            // Input wakes the wait, so that the next turn takes it at once.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(next - now), QS_ALLINPUT);
        }
        next += period;
        if (next < tickCount()) next = tickCount() + period;  // fell behind: no burst of turns to catch up
    }
}

}  // namespace platform
