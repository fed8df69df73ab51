// The messages a display window acts on, and the window procedure that routes them to it.
#include "graphics/core/input_queue.h"
#include "graphics/display/display_window.h"
#include "graphics/display/identity_palette.h"
#include "graphics/display/input_state.h"
#include "platform/key_codes.h"

namespace graphics {
namespace {

// Mouse messages and the kinds of MouseEvent they become.
MouseEventKind mouseKind(platform::MessageId message) {
    using platform::MessageId;
    // handleMessage asks only about the mouse messages listed here, so None is just a fallback.
    switch (message) {
        case MessageId::MouseMove: return MouseEventKind::Move;
        case MessageId::LeftButtonDown: return MouseEventKind::LeftDown;
        case MessageId::LeftButtonUp: return MouseEventKind::LeftUp;
        case MessageId::LeftButtonDoubleClick: return MouseEventKind::LeftDoubleClick;
        case MessageId::RightButtonDown: return MouseEventKind::RightDown;
        case MessageId::RightButtonUp: return MouseEventKind::RightUp;
        case MessageId::RightButtonDoubleClick: return MouseEventKind::RightDoubleClick;
        case MessageId::MiddleButtonDown: return MouseEventKind::MiddleDown;
        case MessageId::MiddleButtonUp: return MouseEventKind::MiddleUp;
        case MessageId::MiddleButtonDoubleClick: return MouseEventKind::MiddleDoubleClick;
        case MessageId::MouseWheel: return MouseEventKind::Wheel;
        default: return MouseEventKind::None;
    }
}

// Alt+Enter and F11, the keys that turn fullscreen on and off.
bool isFullscreenKey(uintptr_t code, intptr_t lParam) {
    // A held key repeats its KeyDown; without this test fullscreen would flip back and forth until
    // the key is let go.
    if (platform::keyRepeated(lParam)) return false;
    return code == platform::Key::function(11) || (code == platform::Key::Return && isKeyDown(platform::Key::Alt));
}

}  // namespace

intptr_t DisplayWindow::handleMessage(platform::Window* window, platform::MessageId message, uintptr_t wParam,
                                      intptr_t lParam) {
    using platform::MessageId;
    // Comes before the switch so that the state is current when a case needs it, such as Alt in
    // isFullscreenKey, and so that cases which return early are recorded too.
    noteInputMessage(message, wParam, lParam);
    switch (message) {
        case MessageId::Paint: {
            platform::PaintInfo paint;
            platform::DeviceContext* target = platform::beginPaint(window, paint);
            if (target != nullptr) {
                // The null area repaints the whole picture and its borders, whatever part of the
                // window needed painting.
                copyToDevice(target, nullptr);
            }
            platform::endPaint(window, paint);
            return 0;
        }
        case MessageId::Size:
            minimised = static_cast<platform::SizeKind>(wParam) == platform::SizeKind::Minimised;
            // Must come before the hook, which passes on the picture rectangle that this call
            // places.
            updateClientSize();
            if (stage != nullptr && stageViewportHook != nullptr) {
                stageViewportHook(*stage, picture);
            }
            break;
        case MessageId::Activate: active = wParam != 0; break;
        case MessageId::KeyDown:
            if (fullscreenKeys && isFullscreenKey(wParam, lParam)) {
                setFullscreen(!isFullscreen());
                // Returns here so that the key that switched the mode gets no default handling;
                // other keys go on to it.
                return 0;
            }
            break;
        case MessageId::PaletteChanged:
            // The message also reaches the window that caused the change. Answering its own change
            // would realise the palette again and could go round without end.
            if (wParam == platform::windowParam(hwnd)) {
                break;
            }
            [[fallthrough]];
        case MessageId::QueryNewPalette: {
            platform::DeviceContext* target = platform::getDC(window);
            if (palette != nullptr && palette->handle != nullptr) {
                // Selected before realising, since realizePalette works on the palette the context
                // holds at that moment.
                platform::selectPalette(target, palette->handle);
            }
            const int changed = platform::realizePalette(target);
            platform::releaseDC(window, target);
            // Repaints only when realising changed some entries; the false leaves the background
            // unerased, as the paint covers the client area anyway.
            if (changed != 0) {
                platform::invalidateRect(window, nullptr, false);
            }
            return changed;
        }
        case MessageId::Char: pushKey(static_cast<uint16_t>(wParam)); break;
        case MessageId::MouseMove:
        case MessageId::LeftButtonDown:
        case MessageId::LeftButtonUp:
        case MessageId::LeftButtonDoubleClick:
        case MessageId::RightButtonDown:
        case MessageId::RightButtonUp:
        case MessageId::RightButtonDoubleClick:
        case MessageId::MiddleButtonDown:
        case MessageId::MiddleButtonUp:
        case MessageId::MiddleButtonDoubleClick:
        case MessageId::MouseWheel: {
            const int16_t x = platform::paramX(lParam);
            const int16_t y = platform::paramY(lParam);
            int16_t canvasX = 0, canvasY = 0;
            // Two coordinate systems part here: the polled mouse state gets canvas pixels, while
            // the queued event keeps the client point and carries this window along with it.
            toCanvasPoint(x, y, canvasX, canvasY);
            noteMousePoint(canvasX, canvasY);
            // For the wheel, wParam holds a signed turn; for other mouse messages the delta is 0.
            const int32_t delta =
                message == MessageId::MouseWheel ? static_cast<int32_t>(static_cast<intptr_t>(wParam)) : 0;
            pushMouseEvent(mouseKind(message), x, y, this, delta);
            break;
        }
        default: break;
    }
    // Cases that break rather than return, such as Size, Char and the mouse, get the default
    // handling as well.
    return platform::defaultWindowProc(window, message, wParam, lParam);
}

intptr_t windowProc(platform::Window* window, platform::MessageId message, uintptr_t wParam, intptr_t lParam) {
    // Tested before mainWindow, so that the quit message is posted even when no main window is
    // set.
    if (message == platform::MessageId::Destroy) {
        platform::postQuitMessage(0);
        return 0;
    }
    // Covers messages that arrive before the program sets mainWindow, such as those sent while the
    // window is being made, and after it is cleared.
    if (mainWindow == nullptr) {
        return platform::defaultWindowProc(window, message, wParam, lParam);
    }
    return mainWindow->handleMessage(window, message, wParam, lParam);
}

bool dispatchWaitingMessages(int& exitCode) {
    platform::Message message;
    while (platform::peekMessage(message)) {
        // Ends the loop at once, leaving later messages in the queue; exitCode is written only
        // here, so it keeps its old value when the answer is true.
        if (message.id == platform::MessageId::Quit) {
            exitCode = static_cast<int>(message.wParam);
            return false;
        }
        // Translation turns key presses into the Char messages that handleMessage puts in the key
        // queue; without it no typed characters would arrive.
        platform::translateMessage(message);
        platform::dispatchMessage(message);
    }
    return true;
}

}  // namespace graphics
