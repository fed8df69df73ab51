// SDL keys as virtual-key codes: letters and digits by the character of the
// key in the user's layout, every other key by its place on the keyboard.
#include "platform/key_codes.h"
#include "platform/sdl/sdl_state.h"

namespace platform::sdl {
namespace {

// Gives each key press its virtual-key code and, for a few keys, a control character. virtualKey
// looks first at the keycode, which follows the user's layout, and takes letters and digits from
// it; what remains falls to byPlace, which goes by scancode. On a German layout the key marked Z
// thus gives 'Z' although it sits where a US keyboard has Y. keyTypes is independent of both, and
// postKey in events.cpp combines the two results in one message.
uint16_t byPlace(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_RETURN: return Key::Return;
        // Both Enter keys give the same code, so a receiver cannot tell them apart by it.
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_PAUSE: return Key::Pause;
        case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_LGUI: return Key::LeftSystem;
        case SDL_SCANCODE_RGUI: return Key::RightSystem;
        case SDL_SCANCODE_APPLICATION: return Key::Menu;
        // Handled apart from the other keypad digits because SDL places its scancode after that of
        // 9, outside the range computed below.
        case SDL_SCANCODE_KP_0: return Key::Numpad0;
        case SDL_SCANCODE_KP_MULTIPLY: return Key::Multiply;
        case SDL_SCANCODE_KP_PLUS: return Key::Add;
        case SDL_SCANCODE_KP_MINUS: return Key::Subtract;
        case SDL_SCANCODE_KP_PERIOD: return Key::Decimal;
        case SDL_SCANCODE_KP_DIVIDE: return Key::Divide;
        case SDL_SCANCODE_NUMLOCKCLEAR: return Key::NumLock;
        case SDL_SCANCODE_SCROLLLOCK: return Key::ScrollLock;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_GRAVE: return Key::Grave;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
        default: break;
    }
    // The number passed on is the one on the key: F5 is 4 past F1, and 4 + 1 is 5.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return Key::function(code - SDL_SCANCODE_F1 + 1);
    // SDL's scancodes for F13 to F24 do not follow on from F12, so they need a range of their own:
    // F15 is 2 past F13, giving 15.
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) return Key::function(code - SDL_SCANCODE_F13 + 13);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        // Keypad 7 is 6 past keypad 1 and gives Numpad0 + 7, which needs the numpad codes to be
        // consecutive.
        return static_cast<uint16_t>(Key::Numpad0 + 1 + (code - SDL_SCANCODE_KP_1));
    }
    // Letters and digits of a layout SDL gave no character for.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return static_cast<uint16_t>('A' + (code - SDL_SCANCODE_A));
    // A French layout, for example, reports a punctuation character for an unshifted digit key;
    // its place still gives the digit. The scancode for 4 is 3 past that for 1, hence '4'.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return static_cast<uint16_t>('1' + (code - SDL_SCANCODE_1));
    // SDL orders the digit row 1 to 9 and then 0, so zero cannot share the sum above.
    if (code == SDL_SCANCODE_0) return '0';
    return Key::None;
}

}  // namespace

uint16_t virtualKey(const SDL_Keysym& key) {
    // The keypad's digits have scancodes of their own but may report digit keycodes.
    const bool keypad = key.scancode >= SDL_SCANCODE_KP_DIVIDE && key.scancode <= SDL_SCANCODE_KP_PERIOD;
    // Without this test a keypad 5 reporting SDLK_5 would become the digit '5' instead of Numpad0
    // + 5.
    if (!keypad) {
        // SDL's letter keycodes are lower case while the virtual codes are capitals: SDLK_c is 2
        // past SDLK_a and gives 'C'.
        if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<uint16_t>('A' + (key.sym - SDLK_a));
        // Digit keycodes already equal their ASCII characters and pass through unchanged.
        if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return static_cast<uint16_t>(key.sym);
    }
    return byPlace(key.scancode);
}

// Returns the ASCII control character of a key, or 0 for keys that type nothing or whose
// characters arrive through SDL_TEXTINPUT. Adding a printable key here would report its character
// twice, once with KeyDown and once as Char.
uint16_t keyTypes(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_ESCAPE: return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        default: return 0;
    }
}

}  // namespace platform::sdl
