// Fullscreen on SDL: a borderless window moved and sized to cover its display.
// SDL's own desktop fullscreen needs a window manager to resize the X window;
// without one (a bare X server) the window keeps its size, so this way is used
// everywhere.
#include "platform/sdl/sdl_state.h"

namespace platform {

bool setFullscreen(Window* window, bool fullscreen) {
    if (!detail::windowAlive(window)) {
        return false;
    }
    if (fullscreen == window->fullscreen) {
        return true;
    }
    SDL_Window* sdlWindow = window->native->sdl;
    if (fullscreen) {
        SDL_Rect screen;
        const int display = SDL_GetWindowDisplayIndex(sdlWindow);
        if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) {
            return false;
        }
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdlWindow, &x, &y);
        window->windowedArea = Rect{x, y, x + window->clientWidth, y + window->clientHeight};
        window->fullscreen = true;
        SDL_SetWindowResizable(sdlWindow, SDL_FALSE);
        SDL_SetWindowBordered(sdlWindow, SDL_FALSE);
        SDL_SetWindowPosition(sdlWindow, screen.x, screen.y);
        SDL_SetWindowSize(sdlWindow, screen.w, screen.h);
        SDL_RaiseWindow(sdlWindow);
        detail::clientResized(window, screen.w, screen.h);
        return true;
    }
    const Rect& area = window->windowedArea;
    window->fullscreen = false;
    SDL_SetWindowBordered(sdlWindow, (window->style & WindowStyle::Caption) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(sdlWindow, (window->style & WindowStyle::SizingFrame) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(sdlWindow, area.right - area.left, area.bottom - area.top);
    SDL_SetWindowPosition(sdlWindow, area.left, area.top);
    detail::clientResized(window, area.right - area.left, area.bottom - area.top);
    return true;
}

}  // namespace platform
