// Game pads through SDL's game-controller API: each controller takes the
// lowest free pad number, and its buttons and axes become pad messages for
// the window that takes input.
#include "platform/sdl/sdl_state.h"

namespace platform::sdl {
namespace {

int padOf(SDL_JoystickID instance) {
    auto& s = sdlState();
    for (int pad = 0; pad < MaxPads; ++pad) {
        if (s.pads[pad] != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.pads[pad])) == instance) {
            return pad;
        }
    }
    return -1;
}

void post(MessageId id, int pad, intptr_t lParam) {
    if (Window* window = detail::inputWindow()) {
        detail::postMessage(window, id, static_cast<uintptr_t>(pad), lParam);
    }
}

void openPad(int deviceIndex) {
    auto& s = sdlState();
    if (!SDL_IsGameController(deviceIndex) || padOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) {
        return;
    }
    for (int pad = 0; pad < MaxPads; ++pad) {
        if (s.pads[pad] == nullptr) {
            s.pads[pad] = SDL_GameControllerOpen(deviceIndex);
            if (s.pads[pad] != nullptr) {
                post(MessageId::PadAdded, pad, 0);
            }
            return;
        }
    }
}

}  // namespace

void startPads() {
    auto& s = sdlState();
    // A machine without controllers, or a system that refuses them, still has windows.
    s.padsUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void stopPads() {
    auto& s = sdlState();
    for (SDL_GameController*& pad : s.pads) {
        if (pad != nullptr) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
    if (s.padsUp) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        s.padsUp = false;
    }
}

void padEvent(const SDL_Event& event) {
    auto& s = sdlState();
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int pad = padOf(event.cdevice.which);
            if (pad >= 0) {
                SDL_GameControllerClose(s.pads[pad]);
                s.pads[pad] = nullptr;
                post(MessageId::PadRemoved, pad, 0);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // SDL's buttons come in the order of PadButton.
            const int pad = padOf(event.cbutton.which);
            if (pad >= 0 && event.cbutton.button < static_cast<int>(PadButton::Count)) {
                post(event.type == SDL_CONTROLLERBUTTONDOWN ? MessageId::PadButtonDown : MessageId::PadButtonUp, pad,
                     event.cbutton.button);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // And its axes in the order of PadAxis.
            const int pad = padOf(event.caxis.which);
            if (pad >= 0 && event.caxis.axis < static_cast<int>(PadAxis::Count)) {
                post(MessageId::PadAxisMoved, pad,
                     padAxisParam(static_cast<PadAxis>(event.caxis.axis), event.caxis.value));
            }
            break;
        }
        default: break;
    }
}

}  // namespace platform::sdl
