// The messages a display window acts on, and the window procedure that routes them to it.
#include "graphics/display/identity_palette.h"
#include "graphics/core/input_queue.h"
#include "graphics/display/display_window.h"

namespace graphics {
namespace {

// Mouse messages and the kinds of MouseEvent they become.
int32_t mouseKind(platform::MessageId message) {
    using platform::MessageId;
    switch (message) {
        case MessageId::MouseMove: return 1;
        case MessageId::LeftButtonDown: return 2;
        case MessageId::LeftButtonUp: return 3;
        case MessageId::LeftButtonDoubleClick: return 4;
        case MessageId::RightButtonDown: return 5;
        case MessageId::RightButtonUp: return 6;
        case MessageId::RightButtonDoubleClick: return 7;
        default: return 0;
    }
}

}  // namespace

intptr_t DisplayWindow::handleMessage(platform::Window* window, platform::MessageId message, uintptr_t wParam,
                                      intptr_t lParam) {
    using platform::MessageId;
    switch (message) {
        case MessageId::Paint: {
            platform::PaintInfo paint;
            platform::DeviceContext* target = platform::beginPaint(window, paint);
            if (target != nullptr) {
                copyToDevice(target, nullptr);
            }
            platform::endPaint(window, paint);
            return 0;
        }
        case MessageId::Size:
            updateClientSize();
            if (stage != nullptr && stageViewportHook != nullptr) {
                stageViewportHook(*stage, Rect{0, 0, clientWidth, clientHeight});
            }
            break;
        case MessageId::PaletteChanged:
            if (wParam == platform::windowParam(hwnd)) {
                break;
            }
            [[fallthrough]];
        case MessageId::QueryNewPalette: {
            platform::DeviceContext* target = platform::getDC(window);
            if (palette != nullptr && palette->handle != nullptr) {
                platform::selectPalette(target, palette->handle);
            }
            const int changed = platform::realizePalette(target);
            platform::releaseDC(window, target);
            if (changed != 0) {
                platform::invalidateRect(window, nullptr, false);
            }
            return changed;
        }
        case MessageId::Char:
            pushKey(static_cast<uint16_t>(wParam));
            break;
        case MessageId::MouseMove:
        case MessageId::LeftButtonDown:
        case MessageId::LeftButtonUp:
        case MessageId::LeftButtonDoubleClick:
        case MessageId::RightButtonDown:
        case MessageId::RightButtonUp:
        case MessageId::RightButtonDoubleClick:
            pushMouseEvent(mouseKind(message), platform::paramX(lParam), platform::paramY(lParam), this);
            break;
        default:
            break;
    }
    return platform::defaultWindowProc(window, message, wParam, lParam);
}

intptr_t windowProc(platform::Window* window, platform::MessageId message, uintptr_t wParam, intptr_t lParam) {
    if (message == platform::MessageId::Destroy) {
        platform::postQuitMessage(0);
        return 0;
    }
    if (mainWindow == nullptr) {
        return platform::defaultWindowProc(window, message, wParam, lParam);
    }
    return mainWindow->handleMessage(window, message, wParam, lParam);
}

}  // namespace graphics
