// The headless loop and fullscreen: turns follow each other at once, and a
// fullscreen window takes the size of the virtual screen.
#include "platform/headless/headless_state.h"

namespace platform {

// Never paced: a test decides how time passes, so every run is the same.
void runLoop(LoopTurn turn, void* context, bool) {
    while (turn(context)) {
    }
}

bool setFullscreen(Window* window, bool fullscreen) {
    if (!detail::windowAlive(window)) {
        return false;
    }
    if (fullscreen == window->fullscreen) {
        return true;
    }
    const auto& h = headless::headlessState();
    int width = h.screenWidth;
    int height = h.screenHeight;
    if (fullscreen) {
        window->windowedArea =
            Rect{window->x, window->y, window->x + window->clientWidth, window->y + window->clientHeight};
        window->x = 0;
        window->y = 0;
    } else {
        width = window->windowedArea.right - window->windowedArea.left;
        height = window->windowedArea.bottom - window->windowedArea.top;
        window->x = window->windowedArea.left;
        window->y = window->windowedArea.top;
    }
    window->fullscreen = fullscreen;
    NativeWindow& native = *window->native;
    native.width = width;
    native.height = height;
    native.screen.assign(static_cast<size_t>(width) * height, 0);
    detail::clientResized(window, width, height);
    return true;
}

}  // namespace platform
