// SDL's virtual joystick as a game controller with the buttons and axes of a pad.
#include "virtual_pad.h"

#include <SDL.h>

namespace probe {
namespace {

SDL_Joystick* pad = nullptr;

}  // namespace

bool attachVirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return false;
    pad = SDL_JoystickOpen(index);
    return pad != nullptr;
}

void pushVirtualPad(bool pushed) {
    if (pad == nullptr) return;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, pushed ? 1 : 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, pushed ? 32767 : 0);
}

}  // namespace probe
