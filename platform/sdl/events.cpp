// SDL events turned into the window system's messages.
#include "platform/sdl/sdl_state.h"

namespace platform::sdl {
namespace {

// Each SDL event becomes queued messages, or, for exposure and size changes, calls to
// invalidateRect and clientResized. translateEvent chooses a handler by event type, and the
// handler finds its target by matching SDL's window id against the shared window list. An event
// whose id matches no window is dropped. A key press and the text it types arrive as separate SDL
// events, so KeyDown and Char are posted independently. Types not named in translateEvent go on to
// padEvent.
Window* windowOf(Uint32 id) {
    for (const auto& window : detail::state().windows) {
        if (SDL_GetWindowID(window->native->sdl) == id) {
            return window.get();
        }
    }
    return nullptr;
}

// Characters of the basic multilingual plane; anything else is skipped.
void postText(Window* window, const char* text) {
    // Read as unsigned bytes: where char is signed, a lead byte such as 0xC3 would be negative and
    // fail the range tests below.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        // The lead byte gives the number of bytes to follow and the top bits of the code. For C3
        // A9, 0xC3 & 0x1F is 3 with one byte to come, and (3 << 6) | 0x29 is 0xE9.
        uint32_t code = *p;
        int extra = 0;
        if (code >= 0xF0) {
            code &= 0x07;
            extra = 3;
        } else if (code >= 0xE0) {
            code &= 0x0F;
            extra = 2;
        } else if (code >= 0xC0) {
            code &= 0x1F;
            extra = 1;
        }
        ++p;
        // Stopping at the first byte that is not a continuation keeps a cut-off sequence from
        // stepping over the terminating zero.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) {
            code = (code << 6) | (*p & 0x3F);
        }
        if (code != 0 && code <= 0xFFFF) {
            detail::postMessage(window, MessageId::Char, code, 0);
        }
    }
}

// Packs SDL's button mask into message bits, so left and middle held together give 0x11.
uintptr_t buttonFlags(Uint32 state) {
    return ((state & SDL_BUTTON_LMASK) ? 1u : 0u) | ((state & SDL_BUTTON_RMASK) ? 2u : 0u) |
           ((state & SDL_BUTTON_MMASK) ? 0x10u : 0u);
}

void postButton(const SDL_MouseButtonEvent& button, bool down) {
    Window* window = windowOf(button.windowID);
    // Down, up and double click of each button, in message order.
    MessageId first;
    switch (button.button) {
        case SDL_BUTTON_LEFT: first = MessageId::LeftButtonDown; break;
        case SDL_BUTTON_RIGHT: first = MessageId::RightButtonDown; break;
        case SDL_BUTTON_MIDDLE: first = MessageId::MiddleButtonDown; break;
        // Other buttons have no message here; returning also keeps first from being read unset.
        default: return;
    }
    if (window == nullptr) {
        return;
    }
    // The step is an offset from the button's down message: 0 for down, 1 for up, 2 for a double
    // click.
    int step = 1;
    if (down) {
        // The second click of a pair, when the class asks for double clicks.
        const bool second =
            button.clicks >= 2 && button.clicks % 2 == 0 && (window->classStyle & ClassStyle::DoubleClicks);
        // The double click takes the place of the down message rather than following it. Clicks 1,
        // 2, 3 and 4 in quick succession give down, double, down, double.
        step = second ? 2 : 0;
    }
    // This addition depends on the three messages of each button having consecutive values in
    // MessageId.
    const auto id = static_cast<MessageId>(static_cast<uint32_t>(first) + step);
    // The event names only the button that changed, so the set of buttons held is asked of SDL.
    detail::postMessage(window, id, buttonFlags(SDL_GetMouseState(nullptr, nullptr)), pointParam(button.x, button.y));
}

void postWheel(const SDL_MouseWheelEvent& wheel) {
    Window* window = windowOf(wheel.windowID);
    if (window == nullptr || wheel.y == 0) {
        return;
    }
    // A flipped wheel reports its turn with the opposite sign; negating it gives both settings the
    // same direction.
    const int turn = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    detail::postMessage(window, MessageId::MouseWheel, static_cast<uintptr_t>(static_cast<intptr_t>(turn * WheelNotch)),
                        pointParam(x, y));
}

void postKey(const SDL_KeyboardEvent& key) {
    Window* window = windowOf(key.windowID);
    // A key without a virtual code comes back as 0 and posts neither a press nor a release.
    const uint16_t code = virtualKey(key.keysym);
    if (window == nullptr || code == 0) {
        return;
    }
    if (key.type == SDL_KEYDOWN) {
        // With Alt a key is a command, as Alt+Enter, and types nothing.
        const uint16_t character = (key.keysym.mod & KMOD_ALT) ? 0 : keyTypes(key.keysym);
        detail::postMessage(window, MessageId::KeyDown, code, keyParam(character, key.repeat != 0));
    } else {
        // A release types nothing and sets the flag that a press sets only when it is a repeat.
        detail::postMessage(window, MessageId::KeyUp, code, keyParam(0, true));
    }
}

void windowEvent(const SDL_WindowEvent& event) {
    Window* window = windowOf(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED: invalidateRect(window, nullptr, false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Sizes reported while minimised are ignored, so the 0 by 0 size stands until the
            // window is restored or maximised.
            if (window->sizeKind != SizeKind::Minimised) {
                detail::clientResized(window, event.data1, event.data2, window->sizeKind);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED: detail::clientResized(window, 0, 0, SizeKind::Minimised); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
            int width = 0, height = 0;
            // These two events carry no size of their own, so the current one is asked of SDL.
            SDL_GetWindowSize(window->native->sdl, &width, &height);
            detail::clientResized(window, width, height,
                                  event.event == SDL_WINDOWEVENT_MAXIMIZED ? SizeKind::Maximised : SizeKind::Restored);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            detail::postMessage(window, MessageId::Activate, 1, 0);
            detail::postMessage(window, MessageId::QueryNewPalette, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: detail::postMessage(window, MessageId::Activate, 0, 0); break;
        // Only a message is posted; the window is not destroyed here.
        case SDL_WINDOWEVENT_CLOSE: detail::postMessage(window, MessageId::Close, 0, 0); break;
        default: break;
    }
}

}  // namespace

void translateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // A request to end the process (a signal): every window is asked to close.
            for (const auto& window : detail::state().windows) {
                detail::postMessage(window.get(), MessageId::Close, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT: windowEvent(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: postKey(event.key); break;
        case SDL_MOUSEWHEEL: postWheel(event.wheel); break;
        case SDL_TEXTINPUT:
            if (Window* window = windowOf(event.text.windowID)) {
                postText(window, event.text.text);
            }
            break;
        case SDL_MOUSEMOTION:
            if (Window* window = windowOf(event.motion.windowID)) {
                // A motion event carries the buttons held at that moment, so its own state is used
                // instead of asking SDL.
                detail::postMessage(window, MessageId::MouseMove, buttonFlags(event.motion.state),
                                    pointParam(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: postButton(event.button, event.type == SDL_MOUSEBUTTONDOWN); break;
        default: padEvent(event); break;
    }
}

}  // namespace platform::sdl
