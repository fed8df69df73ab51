// The mouse pointer: where it is on the screen, and showing or hiding it.
#pragma once

#include <cstdint>

namespace graphics {

// The pointer's screen position.
void cursorPosition(int16_t& x, int16_t& y);
void showCursor();
void hideCursor();

}  // namespace graphics
