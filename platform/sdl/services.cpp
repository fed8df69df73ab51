// The pointer, message boxes and the millisecond clock on SDL.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_state.h"

namespace platform {
namespace {

// A driver that draws into memory and a missing display have nowhere to show
// a box; a box on the display beside an unseen window would wait for ever.
bool canShowBoxes() {
    if (sdl::drawsIntoMemory(SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        return false;
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

Cursor* arrowCursor() {
    static Cursor arrow;
    return &arrow;
}

bool cursorPosition(int& x, int& y) {
    if (!sdl::sdlState().videoUp) {
        x = 0;
        y = 0;
        return false;
    }
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

int showCursor(bool show) {
    auto& s = sdl::sdlState();
    s.cursorCount += show ? 1 : -1;
    if (s.videoUp) {
        SDL_ShowCursor(s.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return s.cursorCount;
}

void messageBox(const char* text) {
    if (text == nullptr) {
        text = "";
    }
    // Always on standard error as well, so that a failure is never silent.
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    if (canShowBoxes()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr);
    }
}

uint32_t tickCount() { return SDL_GetTicks(); }

}  // namespace platform
