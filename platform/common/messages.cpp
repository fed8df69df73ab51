// The message loop: the posted queue, the quit message, paint requests and dispatching.
#include "platform/common/window_system.h"

namespace platform {
namespace {

using detail::state;

// Posted messages first, then the quit message, then paint requests, as the
// loop of a window system delivers them.
bool takeWaiting(Message& out) {
    auto& s = state();
    if (!s.queue.empty()) {
        out = s.queue.front();
        s.queue.pop_front();
        return true;
    }
    if (s.quitPosted) {
        s.quitPosted = false;
        out = Message{nullptr, MessageId::Quit, static_cast<uintptr_t>(s.quitCode), 0};
        return true;
    }
    for (const auto& window : s.windows) {
        if (window->shown && window->invalid) {
            out = Message{window.get(), MessageId::Paint, 0, 0};
            return true;
        }
    }
    return false;
}

}  // namespace

bool detail::messageWaiting() {
    const auto& s = state();
    if (!s.queue.empty() || s.quitPosted) {
        return true;
    }
    for (const auto& window : s.windows) {
        if (window->shown && window->invalid) {
            return true;
        }
    }
    return false;
}

bool waitMessage(uint32_t timeoutMilliseconds) {
    if (detail::messageWaiting()) {
        return true;
    }
    detail::nativePump(0);
    if (detail::messageWaiting() || timeoutMilliseconds == 0) {
        return detail::messageWaiting();
    }
    detail::nativeWaitFor(timeoutMilliseconds);
    return detail::messageWaiting();
}

bool getMessage(Message& out) {
    for (;;) {
        if (takeWaiting(out)) {
            return out.id != MessageId::Quit;
        }
        detail::nativePump(0);
        if (takeWaiting(out)) {
            return out.id != MessageId::Quit;
        }
        if (!detail::nativePump(-1)) {
            if (takeWaiting(out)) {
                return out.id != MessageId::Quit;
            }
            // Nothing could ever arrive: end the loop rather than wait for ever.
            out = Message{nullptr, MessageId::Quit, static_cast<uintptr_t>(-1), 0};
            return false;
        }
    }
}

bool peekMessage(Message& out) {
    if (takeWaiting(out)) {
        return true;
    }
    detail::nativePump(0);
    if (takeWaiting(out)) {
        return true;
    }
    // A polling loop found nothing: give the backend a moment so that it does
    // not spin a whole core for nothing.
    detail::nativePump(1);
    return takeWaiting(out);
}

bool translateMessage(const Message& message) {
    const uint16_t character = keyCharacter(message.lParam);
    if (message.id != MessageId::KeyDown || character == 0) {
        return false;
    }
    // The character comes next, before anything typed after the key.
    state().queue.push_front(Message{message.window, MessageId::Char, character, 0});
    return true;
}

intptr_t dispatchMessage(const Message& message) {
    if (!detail::windowAlive(message.window)) {
        return 0;
    }
    return message.window->procedure(message.window, message.id, message.wParam, message.lParam);
}

void postQuitMessage(int exitCode) {
    auto& s = state();
    s.quitPosted = true;
    s.quitCode = exitCode;
}

intptr_t defaultWindowProc(Window* window, MessageId message, uintptr_t, intptr_t) {
    switch (message) {
        case MessageId::Close: destroyWindow(window); break;
        case MessageId::Paint: {
            PaintInfo paint;
            beginPaint(window, paint);
            endPaint(window, paint);
            break;
        }
        default: break;
    }
    return 0;
}

}  // namespace platform
