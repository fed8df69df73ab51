// The web backend's key names: every KeyboardEvent.code of a table arrives as
// the virtual-key code the other backends give for the same key. The table is
// plain code, so it is tested here without a browser.
#include "platform/web/web_keys.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace {

using namespace platform;

TEST(WebKeys, PageKeyNamesAreTheVirtualKeyCodes) {
    struct Case {
        const char* code;
        uint16_t key;
    };
    const Case cases[] = {
        {"KeyA", 'A'},
        {"KeyZ", 'Z'},
        {"Digit0", '0'},
        {"Digit9", '9'},
        {"Numpad7", static_cast<uint16_t>(Key::Numpad0 + 7)},
        {"F1", Key::F1},
        {"F11", Key::function(11)},
        {"F24", Key::F24},
        {"Escape", Key::Escape},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Space", Key::Space},
        {"ArrowLeft", Key::Left},
        {"ArrowUp", Key::Up},
        {"ArrowRight", Key::Right},
        {"ArrowDown", Key::Down},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"AltRight", Key::RightAlt},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"Minus", Key::Minus},
        {"BracketLeft", Key::LeftBracket},
        // Names with no key of ours, and near misses of the patterns.
        {"F25", Key::None},
        {"F0", Key::None},
        {"Keya", Key::None},
        {"KeyAB", Key::None},
        {"Digit10", Key::None},
        {"Lang1", Key::None},
        {"", Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(web::virtualKeyOf(c.code), c.key) << '"' << c.code << '"';
    EXPECT_EQ(web::virtualKeyOf(nullptr), Key::None);
}

TEST(WebKeys, KeysThatTypeNoTextGiveTheirCharacter) {
    EXPECT_EQ(web::controlCharacterOf(Key::Escape), 27);
    EXPECT_EQ(web::controlCharacterOf(Key::Return), 13);
    EXPECT_EQ(web::controlCharacterOf(Key::Backspace), 8);
    EXPECT_EQ(web::controlCharacterOf(Key::Tab), 9);
    EXPECT_EQ(web::controlCharacterOf('A'), 0);
    EXPECT_EQ(web::controlCharacterOf(Key::Left), 0);
}

}  // namespace
