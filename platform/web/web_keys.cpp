// The page's key names (KeyboardEvent.code, where the key sits, whatever the
// layout) as the virtual-key codes every backend hands out.
#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/key_codes.h"

namespace platform::web {
namespace {

// One exact key name and its code. Letters, digits, numpad digits and function keys have no row,
// because virtualKeyOf works those out from the name itself.
struct Named {
    const char* code;
    uint16_t key;
};

// Both Enter keys give Key::Return, so a program cannot tell them apart by code, while left and
// right modifiers stay distinct.
constexpr Named named[] = {
    {"Escape", Key::Escape},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},
    {"Space", Key::Space},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftControl},
    {"ControlRight", Key::RightControl},
    {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},
    {"MetaLeft", Key::LeftSystem},
    {"MetaRight", Key::RightSystem},
    {"ContextMenu", Key::Menu},
    {"CapsLock", Key::CapsLock},
    {"NumLock", Key::NumLock},
    {"ScrollLock", Key::ScrollLock},
    {"Pause", Key::Pause},
    {"PrintScreen", Key::PrintScreen},
    {"NumpadMultiply", Key::Multiply},
    {"NumpadAdd", Key::Add},
    {"NumpadSubtract", Key::Subtract},
    {"NumpadDecimal", Key::Decimal},
    {"NumpadDivide", Key::Divide},
    {"Semicolon", Key::Semicolon},
    {"Equal", Key::Equals},
    {"Comma", Key::Comma},
    {"Minus", Key::Minus},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"Backquote", Key::Grave},
    {"BracketLeft", Key::LeftBracket},
    {"Backslash", Key::Backslash},
    {"BracketRight", Key::RightBracket},
    {"Quote", Key::Apostrophe},
};

bool startsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

}  // namespace

// Tries the regular name patterns first and the table last. On Key::None, onKey posts nothing and
// leaves the event to the page.
uint16_t virtualKeyOf(const char* code) {
    if (code == nullptr) return Key::None;
    // "KeyA".."KeyZ" and "Digit0".."Digit9" are their characters.
    if (startsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0) return code[3];
    // "Digit7" gives '7', which is 55. Each test guards the next read: code[6] is looked at only
    // once code[5] is known to be a digit, so a short name is never read past its end.
    if (startsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9' && code[6] == 0) return code[5];
    // "Numpad7" gives Key::Numpad0 + 7; "NumpadAdd" fails the digit test and is found in the
    // table.
    if (startsWith(code, "Numpad") && code[6] >= '0' && code[6] <= '9' && code[7] == 0) {
        return static_cast<uint16_t>(Key::Numpad0 + (code[6] - '0'));
    }
    // "F1" keeps n = 1, and "F11" becomes 1 * 10 + 1 = 11. Trailing text sets n to 0, and "F25" is
    // out of range; both fall through to the table.
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        int n = code[1] - '0';
        if (code[2] >= '0' && code[2] <= '9' && code[3] == 0)
            n = n * 10 + (code[2] - '0');
        else if (code[2] != 0)
            n = 0;
        if (n >= 1 && n <= 24) return Key::function(n);
    }
    for (const Named& entry : named) {
        if (std::strcmp(entry.code, code) == 0) return entry.key;
    }
    return Key::None;
}

// These keys arrive with a word such as "Enter" as their typed text, which typedCharacter turns
// down as longer than one character. onKey therefore packs this value into the key message's
// parameter.
uint16_t controlCharacterOf(uint16_t key) {
    switch (key) {
        case Key::Escape: return 27;
        case Key::Return: return 13;
        case Key::Backspace: return 8;
        case Key::Tab: return 9;
        default: return 0;
    }
}

}  // namespace platform::web
