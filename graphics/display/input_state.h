// What the keyboard, the mouse and the game pads hold right now, kept by the
// window procedure from the messages it handles, for games that poll once a
// frame instead of reading the key and mouse queues.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/platform.h"

namespace graphics {

/// Whether the key (a platform::Key code, 'A'-'Z' or '0'-'9') is held down.
/// platform::Key::Shift, Control and Alt answer for either side; the mouse
/// buttons (Key::LeftButton, RightButton, MiddleButton) are keys too.
bool isKeyDown(uint16_t code);

/// The mouse as the main window last saw it.
struct MouseState {
    int16_t x = 0;  ///< canvas pixels of the main window, through its picture's place and scale
    int16_t y = 0;
    bool left = false;
    bool right = false;
    bool middle = false;
    int32_t wheel = 0;  ///< every turn added up, platform::WheelNotch a notch
};
const MouseState& mouseState();

/// Whether a pad (0 to platform::MaxPads - 1) is connected.
bool padConnected(int pad);
/// Whether the pad's button is held; false for a pad that is not there.
bool padButton(int pad, platform::PadButton button);
/// The axis from -1 to 1 (triggers from 0 to 1), 0 within the dead zone and
/// scaled so that the edge of the dead zone is 0.
float padAxis(int pad, platform::PadAxis axis);
/// The dead zone in raw axis units (0 to 32767); 8000 unless set.
void setPadDeadZone(int16_t rawUnits);

/// Called by the window procedure with every message it receives; a
/// display window's handleMessage does it.
void noteInputMessage(platform::MessageId message, uintptr_t wParam, intptr_t lParam);
/// The mouse's place in canvas pixels, which only the window can work out.
void noteMousePoint(int16_t canvasX, int16_t canvasY);

/// Tests only: nothing held, no pad, the default dead zone.
void resetInputStateForTests();

}  // namespace graphics
