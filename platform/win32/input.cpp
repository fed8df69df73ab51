// The pointer, and game pads through XInput: pads are polled as the message
// loop runs and their changes queued as the platform's pad messages.
#include <windows.h>

#include <deque>

#include <xinput.h>

#include "platform/win32/win32_state.h"

namespace platform {
namespace win32 {
namespace {

struct PadState {
    bool connected = false;
    XINPUT_GAMEPAD last{};
    DWORD lastLook = 0;  // when an absent pad was last looked for
};

PadState pads[MaxPads];
std::deque<Message> padMessages;

// XInput's button bits in the platform's PadButton order.
constexpr WORD buttonBits[static_cast<int>(PadButton::Count)] = {
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_BACK,
    0,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_DPAD_RIGHT,
};

// The window pad messages go to: the active one of ours.
Window* padWindow() { return windowOf(GetActiveWindow()); }

void queue(MessageId id, int pad, intptr_t lParam) {
    padMessages.push_back(Message{padWindow(), id, static_cast<uintptr_t>(pad), lParam});
}

// XInput's sticks run up positive; the platform's down positive.
int16_t flipped(SHORT value) { return static_cast<int16_t>(value == -32768 ? 32767 : -value); }
int16_t trigger(BYTE value) { return static_cast<int16_t>(value * 32767 / 255); }

void axes(const XINPUT_GAMEPAD& pad, int16_t out[static_cast<int>(PadAxis::Count)]) {
    out[0] = pad.sThumbLX;
    out[1] = flipped(pad.sThumbLY);
    out[2] = pad.sThumbRX;
    out[3] = flipped(pad.sThumbRY);
    out[4] = trigger(pad.bLeftTrigger);
    out[5] = trigger(pad.bRightTrigger);
}

}  // namespace

void pollPads() {
    const DWORD now = GetTickCount();
    for (int number = 0; number < MaxPads; ++number) {
        PadState& pad = pads[number];
        // Looking for an absent pad is slow; once a second is enough.
        if (!pad.connected && now - pad.lastLook < 1000 && pad.lastLook != 0) continue;
        pad.lastLook = now;
        XINPUT_STATE state{};
        const bool present = XInputGetState(static_cast<DWORD>(number), &state) == ERROR_SUCCESS;
        if (present != pad.connected) {
            pad.connected = present;
            queue(present ? MessageId::PadAdded : MessageId::PadRemoved, number, 0);
            if (!present) pad.last = XINPUT_GAMEPAD{};
        }
        if (!present) continue;
        const XINPUT_GAMEPAD& next = state.Gamepad;
        for (int button = 0; button < static_cast<int>(PadButton::Count); ++button) {
            const WORD bit = buttonBits[button];
            if (bit == 0 || ((next.wButtons ^ pad.last.wButtons) & bit) == 0) continue;
            queue((next.wButtons & bit) != 0 ? MessageId::PadButtonDown : MessageId::PadButtonUp, number, button);
        }
        int16_t before[static_cast<int>(PadAxis::Count)], after[static_cast<int>(PadAxis::Count)];
        axes(pad.last, before);
        axes(next, after);
        for (int axis = 0; axis < static_cast<int>(PadAxis::Count); ++axis) {
            if (before[axis] != after[axis]) {
                queue(MessageId::PadAxisMoved, number, padAxisParam(static_cast<PadAxis>(axis), after[axis]));
            }
        }
        pad.last = next;
    }
}

bool takePadMessage(Message& out) {
    if (padMessages.empty()) return false;
    out = padMessages.front();
    padMessages.pop_front();
    return true;
}

bool padMessageWaiting() { return !padMessages.empty(); }

}  // namespace win32

Cursor* arrowCursor() {
    static Cursor arrow{LoadCursorA(nullptr, IDC_ARROW)};
    return &arrow;
}

bool cursorPosition(int& x, int& y) {
    POINT at{};
    if (GetCursorPos(&at) == 0) return false;
    x = at.x;
    y = at.y;
    return true;
}

int showCursor(bool show) { return ShowCursor(show ? TRUE : FALSE); }

}  // namespace platform
