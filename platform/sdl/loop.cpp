// The program's loop on SDL: turns paced to the display's refresh. The windows
// present through their surfaces, which have no vertical sync, so a paced loop
// waits for the next refresh period of the display mode itself.
#include "platform/sdl/sdl_state.h"

namespace platform {
namespace {

constexpr int assumedRefresh = 60;  // when the display mode does not say

uint64_t refreshPeriod() {
    int rate = 0;
    SDL_DisplayMode mode;
    if (sdl::sdlState().videoUp) {
        const Window* window = detail::inputWindow();
        const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window->native->sdl) : 0;
        if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
            rate = mode.refresh_rate;
        }
    }
    return SDL_GetPerformanceFrequency() / static_cast<uint64_t>(rate > 0 ? rate : assumedRefresh);
}

// Sleeps to the next refresh. A turn that overran starts the count afresh
// rather than running the missed turns back to back.
void waitForRefresh() {
    auto& s = sdl::sdlState();
    const uint64_t period = refreshPeriod();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    s.nextRefresh += period;
    if (s.nextRefresh <= now) {
        // Late by less than a period: the rhythm holds; by more: it starts again now.
        if (now - s.nextRefresh >= period) {
            s.nextRefresh = now;
        }
        return;
    }
    if (s.nextRefresh - now > period) {
        s.nextRefresh = now + period;
    }
    while (now < s.nextRefresh) {
        const uint64_t milliseconds = (s.nextRefresh - now) * 1000 / frequency;
        SDL_Delay(milliseconds > 0 ? static_cast<Uint32>(milliseconds) : 1);
        now = SDL_GetPerformanceCounter();
    }
}

}  // namespace

void runLoop(LoopTurn turn, void* context, bool paced) {
    sdl::sdlState().nextRefresh = SDL_GetPerformanceCounter();
    while (turn(context)) {
        if (paced) {
            waitForRefresh();
        }
    }
}

}  // namespace platform
