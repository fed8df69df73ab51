// The virtual-key codes that KeyDown and KeyUp carry, in the numbering of the
// Windows virtual keys: letters and digits are their upper-case characters
// ('A'-'Z', '0'-'9'); every other key has a constant here.
#pragma once

#include <cstdint>

namespace platform::Key {

constexpr uint16_t None = 0x00;
constexpr uint16_t LeftButton = 0x01;  // the mouse buttons, for isKeyDown
constexpr uint16_t RightButton = 0x02;
constexpr uint16_t MiddleButton = 0x04;
constexpr uint16_t Backspace = 0x08;
constexpr uint16_t Tab = 0x09;
constexpr uint16_t Return = 0x0D;
constexpr uint16_t Shift = 0x10;  // either side, as the side-blind state
constexpr uint16_t Control = 0x11;
constexpr uint16_t Alt = 0x12;
constexpr uint16_t Pause = 0x13;
constexpr uint16_t CapsLock = 0x14;
constexpr uint16_t Escape = 0x1B;
constexpr uint16_t Space = 0x20;
constexpr uint16_t PageUp = 0x21;
constexpr uint16_t PageDown = 0x22;
constexpr uint16_t End = 0x23;
constexpr uint16_t Home = 0x24;
constexpr uint16_t Left = 0x25;
constexpr uint16_t Up = 0x26;
constexpr uint16_t Right = 0x27;
constexpr uint16_t Down = 0x28;
constexpr uint16_t PrintScreen = 0x2C;
constexpr uint16_t Insert = 0x2D;
constexpr uint16_t Delete = 0x2E;
constexpr uint16_t LeftSystem = 0x5B;  // the keys with the system's logo
constexpr uint16_t RightSystem = 0x5C;
constexpr uint16_t Menu = 0x5D;
constexpr uint16_t Numpad0 = 0x60;  // Numpad0 + n for the keypad's digit n
constexpr uint16_t Multiply = 0x6A;
constexpr uint16_t Add = 0x6B;
constexpr uint16_t Subtract = 0x6D;
constexpr uint16_t Decimal = 0x6E;
constexpr uint16_t Divide = 0x6F;
constexpr uint16_t F1 = 0x70;  // F1 + n - 1 for Fn, up to F24
constexpr uint16_t F24 = 0x87;
constexpr uint16_t NumLock = 0x90;
constexpr uint16_t ScrollLock = 0x91;
constexpr uint16_t LeftShift = 0xA0;
constexpr uint16_t RightShift = 0xA1;
constexpr uint16_t LeftControl = 0xA2;
constexpr uint16_t RightControl = 0xA3;
constexpr uint16_t LeftAlt = 0xA4;
constexpr uint16_t RightAlt = 0xA5;
constexpr uint16_t Semicolon = 0xBA;  // the punctuation keys of a US layout
constexpr uint16_t Equals = 0xBB;
constexpr uint16_t Comma = 0xBC;
constexpr uint16_t Minus = 0xBD;
constexpr uint16_t Period = 0xBE;
constexpr uint16_t Slash = 0xBF;
constexpr uint16_t Grave = 0xC0;
constexpr uint16_t LeftBracket = 0xDB;
constexpr uint16_t Backslash = 0xDC;
constexpr uint16_t RightBracket = 0xDD;
constexpr uint16_t Apostrophe = 0xDE;
// One more than the largest code: the size of a table of key states.
constexpr uint16_t Count = 0x100;

constexpr uint16_t function(int n) { return static_cast<uint16_t>(F1 + n - 1); }

}  // namespace platform::Key
