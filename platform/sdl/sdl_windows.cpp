// SDL windows behind the shared window system: creation, the window surface and presenting copies.
#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_state.h"

namespace platform {

namespace sdl {
SdlState& sdlState() {
    static SdlState* instance = new SdlState;
    return *instance;
}

bool drawsIntoMemory(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace sdl

namespace detail {
namespace {

using sdl::sdlState;

bool driverNamed() {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return named != nullptr && named[0] != '\0';
}

bool startVideo() {
    auto& s = sdlState();
    if (s.videoUp) {
        return true;
    }
    // Closing the last window is the program's business, not a reason to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Copies are converted on the CPU and updated per area: the system's own
    // framebuffer is the right target, without SDL first trying OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // SDL falls back to a driver that draws into memory when no display
    // answers; a window there is one nobody can see, so it must be named.
    if (!driverNamed() && sdl::drawsIntoMemory(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return false;
    }
    s.videoUp = true;
    SDL_StartTextInput();
    SDL_ShowCursor(s.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

void stopVideo() {
    auto& s = sdlState();
    if (s.arrow != nullptr) {
        SDL_FreeCursor(s.arrow);
        s.arrow = nullptr;
    }
    // The layer is SDL's only user in the process; a full shutdown also lets
    // go of the session bus connection SDL opened.
    SDL_Quit();
    s.videoUp = false;
}

SDL_Surface* windowSurface(NativeWindow* native) {
    return native != nullptr ? SDL_GetWindowSurface(native->sdl) : nullptr;
}

}  // namespace

bool failureInjected(Operation) { return false; }

NativeWindow* nativeCreate(Window& window) {
    if (!startVideo()) {
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (window.style & WindowStyle::SizingFrame) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (!(window.style & WindowStyle::Caption)) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    const int x = window.x == UseDefaultPosition ? SDL_WINDOWPOS_UNDEFINED : window.x;
    const int y = window.y == UseDefaultPosition ? SDL_WINDOWPOS_UNDEFINED : window.y;
    SDL_Window* handle = SDL_CreateWindow(window.title.c_str(), x, y, std::max(1, window.clientWidth),
                                          std::max(1, window.clientHeight), flags);
    auto& s = sdlState();
    if (handle == nullptr) {
        if (s.windowCount == 0) {
            stopVideo();
        }
        return nullptr;
    }
    if (window.cursor != nullptr) {
        if (s.arrow == nullptr) {
            s.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        }
        if (s.arrow != nullptr) {
            SDL_SetCursor(s.arrow);
        }
    }
    ++s.windowCount;
    return new NativeWindow{&window, handle, nullptr, {}, {}};
}

void nativeDestroy(NativeWindow* native) {
    if (native == nullptr) {
        return;
    }
    if (native->shadow != nullptr) {
        SDL_FreeSurface(native->shadow);
    }
    SDL_DestroyWindow(native->sdl);
    delete native;
    if (--sdlState().windowCount == 0) {
        stopVideo();
    }
}

void nativeShow(NativeWindow* native) {
    SDL_ShowWindow(native->sdl);
    SDL_RaiseWindow(native->sdl);
}

bool nativeFrame(NativeWindow* native, Frame& out) {
    SDL_Surface* surface = windowSurface(native);
    if (surface == nullptr) {
        return false;
    }
    SDL_Surface* target = surface;
    if (surface->format->BytesPerPixel != 4) {
        if (native->shadow == nullptr || native->shadow->w != surface->w || native->shadow->h != surface->h) {
            SDL_FreeSurface(native->shadow);
            native->shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
            if (native->shadow == nullptr) {
                return false;
            }
        }
        target = native->shadow;
    }
    out.pixels = static_cast<uint8_t*>(target->pixels);
    out.width = target->w;
    out.height = target->h;
    out.pitch = target->pitch;
    return out.pixels != nullptr;
}

uint32_t nativeColour(NativeWindow* native, uint8_t red, uint8_t green, uint8_t blue) {
    SDL_Surface* surface = native->shadow != nullptr ? native->shadow : windowSurface(native);
    return surface != nullptr ? SDL_MapRGB(surface->format, red, green, blue) : 0;
}

// The window manager draws the frame outside the client area SDL asks for.
Rect nativeFrameInsets(uint32_t) { return Rect{}; }

bool nativePump(int waitMilliseconds) {
    if (!sdlState().videoUp) {
        // Without a window no event can come.
        return waitMilliseconds >= 0;
    }
    // Waits poll in steps of a millisecond instead of using SDL's own wait:
    // SDL 2.26 keeps the window it waits on for a wake-up event and may send
    // that event after the window was destroyed, which the X server answers
    // with an error that ends the program.
    SDL_Event event;
    bool got = SDL_PollEvent(&event) != 0;
    for (int waited = 0; !got && (waitMilliseconds < 0 || waited < waitMilliseconds); ++waited) {
        SDL_Delay(1);
        got = SDL_PollEvent(&event) != 0;
    }
    while (got) {
        sdl::translateEvent(event);
        got = sdlState().videoUp && SDL_PollEvent(&event) != 0;
    }
    return true;
}

void nativeWaitFor(uint32_t milliseconds) {
    // Polls in steps of a millisecond for the reason nativePump gives.
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        SDL_Event event;
        while (sdlState().videoUp && SDL_PollEvent(&event) != 0) {
            sdl::translateEvent(event);
        }
        if (messageWaiting() || SDL_GetTicks() - start >= milliseconds) {
            return;
        }
        SDL_Delay(1);
    }
}

}  // namespace detail
}  // namespace platform
