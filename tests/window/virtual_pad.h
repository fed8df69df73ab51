// For the real-window test: a game controller made by SDL itself (its virtual
// joystick), so that the pad path can be driven where no pad is plugged in.
#pragma once

namespace probe {

// Attaches the pad; false when SDL cannot make one.
bool attachVirtualPad();
// Holds South and pushes the left stick fully right, then lets go of both.
void pushVirtualPad(bool pushed);

}  // namespace probe
