// Pointer operations over the platform layer.
#include "graphics/display/mouse_pointer.h"

#include "platform/platform.h"

namespace graphics {

// Reads the pointer position as ints and narrows each coordinate to 16 bits; showing and hiding go
// through one platform call.
void cursorPosition(int16_t& x, int16_t& y) {
    int screenX = 0;
    int screenY = 0;
    platform::cursorPosition(screenX, screenY);
    x = static_cast<int16_t>(screenX);
    y = static_cast<int16_t>(screenY);
}

void showCursor() { platform::showCursor(true); }
void hideCursor() { platform::showCursor(false); }

}  // namespace graphics
