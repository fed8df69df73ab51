// SDL events turned into the window system's messages.
#include "platform/sdl/sdl_state.h"

namespace platform::sdl {
namespace {

// Looks the SDL window id up among the open windows. It gives null when no open window has that
// id, and the callers then drop the event.
Window* windowOf(Uint32 id) {
    for (const auto& window : detail::state().windows) {
        if (SDL_GetWindowID(window->native->sdl) == id) {
            return window.get();
        }
    }
    return nullptr;
}

// Keys that type a character which SDL's text input does not report.
uint16_t controlCharacter(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        default: return 0;
    }
}

// Characters of the basic multilingual plane; anything else is skipped.
void postText(Window* window, const char* text) {
    // Read as unsigned, bytes from 0x80 up compare as 128 to 255 even where plain char is signed,
    // which the lead byte tests below rely on.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        uint32_t code = *p;
        int extra = 0;
        // The lead byte tells how many continuation bytes follow; the mask keeps its payload bits.
        if (code >= 0xF0) { code &= 0x07; extra = 3; }
        else if (code >= 0xE0) { code &= 0x0F; extra = 2; }
        else if (code >= 0xC0) { code &= 0x1F; extra = 1; }
        ++p;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9. A cut-off sequence ends the loop early, so it can't step over the terminating
        // zero.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) {
            code = (code << 6) | (*p & 0x3F);
        }
        if (code != 0 && code <= 0xFFFF) {
            detail::postMessage(window, MessageId::Char, code, 0);
        }
    }
}

// Bit 0 is the left button and bit 1 the right, so both held give 3; other buttons are left out.
uintptr_t buttonFlags(Uint32 state) {
    return ((state & SDL_BUTTON_LMASK) ? 1u : 0u) | ((state & SDL_BUTTON_RMASK) ? 2u : 0u);
}

void postButton(const SDL_MouseButtonEvent& button, bool down) {
    Window* window = windowOf(button.windowID);
    if (window == nullptr || (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT)) {
        return;
    }
    const bool left = button.button == SDL_BUTTON_LEFT;
    MessageId id = left ? MessageId::LeftButtonUp : MessageId::RightButtonUp;
    if (down) {
        // The second click of a pair, when the class asks for double clicks.
        const bool second = button.clicks >= 2 && button.clicks % 2 == 0 &&
                            (window->classStyle & ClassStyle::DoubleClicks);
        // A double click replaces the button-down message instead of following it. With
        // DoubleClicks set, click counts 1, 2, 3, 4 give down, double, down, double.
        id = left ? (second ? MessageId::LeftButtonDoubleClick : MessageId::LeftButtonDown)
                  : (second ? MessageId::RightButtonDoubleClick : MessageId::RightButtonDown);
    }
    // The event names just the button that changed, so the held buttons come from SDL's current
    // mouse state.
    detail::postMessage(window, id, buttonFlags(SDL_GetMouseState(nullptr, nullptr)), pointParam(button.x, button.y));
}

void windowEvent(const SDL_WindowEvent& event) {
    Window* window = windowOf(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            invalidateRect(window, nullptr, false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL sends this event for size changes made by the user and by the program alike;
            // data1 is the new width and data2 the new height.
            detail::clientResized(window, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            detail::postMessage(window, MessageId::QueryNewPalette, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Nothing is destroyed here: the window procedure decides, and defaultWindowProc
            // destroys the window.
            detail::postMessage(window, MessageId::Close, 0, 0);
            break;
        default:
            break;
    }
}

}  // namespace

// Called by nativePump for each event it polls. Event types and window ids it doesn't know are
// ignored.
void translateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // A request to end the process (a signal): every window is asked to close.
            for (const auto& window : detail::state().windows) {
                detail::postMessage(window.get(), MessageId::Close, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            if (Window* window = windowOf(event.key.windowID)) {
                // Printable keys give 0 here because their characters arrive through
                // SDL_TEXTINPUT; a value for them too would make translateMessage post a second
                // Char.
                detail::postMessage(window, MessageId::KeyDown, controlCharacter(event.key.keysym.sym),
                                    event.key.keysym.sym);
            }
            break;
        case SDL_TEXTINPUT:
            if (Window* window = windowOf(event.text.windowID)) {
                postText(window, event.text.text);
            }
            break;
        case SDL_MOUSEMOTION:
            if (Window* window = windowOf(event.motion.windowID)) {
                // A motion event carries its own button mask, so the flags match the moment of the
                // move.
                detail::postMessage(window, MessageId::MouseMove, buttonFlags(event.motion.state),
                                    pointParam(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            postButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        default:
            break;
    }
}

}  // namespace platform::sdl
