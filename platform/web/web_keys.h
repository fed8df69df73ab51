// Key names of the page's keyboard events as virtual-key codes.
#pragma once

#include <cstdint>

namespace platform::web {

// The virtual-key code of a KeyboardEvent.code ("KeyA", "ArrowLeft", "F11");
// Key::None for a key with no code of ours.
uint16_t virtualKeyOf(const char* code);
// The character a key types when text input gives none (Escape's 27), else 0.
uint16_t controlCharacterOf(uint16_t key);

}  // namespace platform::web
