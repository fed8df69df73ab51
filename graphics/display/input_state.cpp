// The held keys, the mouse and the pads, updated message by message.
#include "graphics/display/input_state.h"

#include <cstdlib>

namespace graphics {
namespace {

using platform::Key::Count;

// Keeps the latest state of keys, mouse and pads in variables shared by the whole program.
// noteInputMessage and noteMousePoint write them as messages arrive, and the query functions only
// read them, so an answer is as fresh as the last message handled. Mouse buttons are held twice,
// in this table and in the MouseState, and setButton keeps the two in step.
bool keys[Count];
MouseState mouse;
int16_t deadZone = 8000;

struct PadState {
    bool connected = false;
    bool buttons[static_cast<int>(platform::PadButton::Count)] = {};
    int16_t axes[static_cast<int>(platform::PadAxis::Count)] = {};
};
PadState pads[platform::MaxPads];

// Null for a pad number past the table, which makes the callers drop the message.
PadState* padAt(uintptr_t pad) { return pad < platform::MaxPads ? &pads[pad] : nullptr; }

void setKey(uintptr_t code, bool down) {
    // Codes past the table are ignored, since they come straight from a message.
    if (code < Count) keys[code] = down;
}

void setButton(uint16_t code, bool& field, bool down) {
    // No range check here: the callers pass only the fixed mouse button codes.
    keys[code] = down;
    field = down;
}

// Keys held when the window loses the focus are released where it cannot see.
void releaseAll() {
    for (bool& key : keys) key = false;
    mouse.left = mouse.right = mouse.middle = false;
}

}  // namespace

bool isKeyDown(uint16_t code) {
    using namespace platform;
    switch (code) {
        // Held if either the general code or one of the sided codes was recorded, so it does not
        // matter which of them a key message carries.
        case Key::Shift: return keys[Key::Shift] || keys[Key::LeftShift] || keys[Key::RightShift];
        case Key::Control: return keys[Key::Control] || keys[Key::LeftControl] || keys[Key::RightControl];
        case Key::Alt: return keys[Key::Alt] || keys[Key::LeftAlt] || keys[Key::RightAlt];
        default: return code < Count && keys[code];
    }
}

const MouseState& mouseState() { return mouse; }

bool padConnected(int pad) { return pad >= 0 && pad < platform::MaxPads && pads[pad].connected; }

bool padButton(int pad, platform::PadButton button) {
    const auto index = static_cast<int>(button);
    // padConnected comes first because it also checks the pad number that indexes the table.
    return padConnected(pad) && index < static_cast<int>(platform::PadButton::Count) && pads[pad].buttons[index];
}

float padAxis(int pad, platform::PadAxis axis) {
    const auto index = static_cast<int>(axis);
    if (!padConnected(pad) || index >= static_cast<int>(platform::PadAxis::Count)) return 0.0f;
    const int raw = pads[pad].axes[index];
    const int magnitude = std::abs(raw);
    if (magnitude <= deadZone) return 0.0f;
    // With a dead zone of 8000 the range is 24767, so a raw 20000 gives 12000 / 24767, about 0.48.
    const float range = 32767.0f - deadZone;
    const float value = static_cast<float>(magnitude - deadZone) / range;
    // A raw -32768 has a magnitude one above 32767 and would come out slightly beyond -1 without
    // this.
    const float clamped = value > 1.0f ? 1.0f : value;
    return raw < 0 ? -clamped : clamped;
}

// A negative value becomes 0, so the stored dead zone stays within 0 to 32767.
void setPadDeadZone(int16_t rawUnits) { deadZone = rawUnits < 0 ? 0 : rawUnits; }

void noteInputMessage(platform::MessageId message, uintptr_t wParam, intptr_t lParam) {
    using platform::MessageId;
    using platform::Key::LeftButton, platform::Key::RightButton, platform::Key::MiddleButton;
    switch (message) {
        case MessageId::KeyDown: setKey(wParam, true); break;
        case MessageId::KeyUp: setKey(wParam, false); break;
        case MessageId::LeftButtonDown:
        // A double click counts as a press, so the button reads as held until its up message.
        case MessageId::LeftButtonDoubleClick: setButton(LeftButton, mouse.left, true); break;
        case MessageId::LeftButtonUp: setButton(LeftButton, mouse.left, false); break;
        case MessageId::RightButtonDown:
        case MessageId::RightButtonDoubleClick: setButton(RightButton, mouse.right, true); break;
        case MessageId::RightButtonUp: setButton(RightButton, mouse.right, false); break;
        case MessageId::MiddleButtonDown:
        case MessageId::MiddleButtonDoubleClick: setButton(MiddleButton, mouse.middle, true); break;
        case MessageId::MiddleButtonUp: setButton(MiddleButton, mouse.middle, false); break;
        // The turn is signed, so turning back subtracts from the total.
        case MessageId::MouseWheel: mouse.wheel += static_cast<int32_t>(static_cast<intptr_t>(wParam)); break;
        case MessageId::Activate:
            // Only losing the focus matters here; the mouse position, the wheel total and the pads
            // are kept.
            if (wParam == 0) releaseAll();
            break;
        case MessageId::PadAdded:
            // Replaces the whole state, so nothing held by an earlier pad in this place carries
            // over.
            if (PadState* pad = padAt(wParam)) *pad = PadState{true, {}, {}};
            break;
        case MessageId::PadRemoved:
            if (PadState* pad = padAt(wParam)) *pad = PadState{};
            break;
        case MessageId::PadButtonDown:
        case MessageId::PadButtonUp: {
            PadState* pad = padAt(wParam);
            // Unsigned, so that a negative number turns huge and the one comparison below rejects
            // it too.
            const auto button = static_cast<uintptr_t>(lParam);
            if (pad != nullptr && button < static_cast<uintptr_t>(platform::PadButton::Count)) {
                // Input from a pad marks it as connected, even if no PadAdded came before.
                pad->connected = true;
                pad->buttons[button] = message == MessageId::PadButtonDown;
            }
            break;
        }
        case MessageId::PadAxisMoved: {
            PadState* pad = padAt(wParam);
            const auto axis = static_cast<int>(platform::paramAxis(lParam));
            if (pad != nullptr && axis < static_cast<int>(platform::PadAxis::Count)) {
                pad->connected = true;
                pad->axes[axis] = platform::paramAxisValue(lParam);
            }
            break;
        }
        default: break;
    }
}

void noteMousePoint(int16_t canvasX, int16_t canvasY) {
    mouse.x = canvasX;
    mouse.y = canvasY;
}

void resetInputStateForTests() {
    releaseAll();
    // Clears the position and the wheel total too, which releaseAll leaves alone.
    mouse = MouseState{};
    deadZone = 8000;
    for (PadState& pad : pads) pad = PadState{};
}

}  // namespace graphics
