// Showing copies in an SDL window: each on its own outside a frame, or all the
// areas of a frame in one update of the window surface when the frame ends.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_state.h"

namespace platform::detail {
namespace {

// Shows the areas, first bringing them over from the shadow surface when the
// window's own surface is not 32 bits per pixel.
void showAreas(NativeWindow* native, SDL_Rect* areas, int count) {
    if (native->shadow != nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(native->sdl);
        if (surface == nullptr) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            SDL_Rect to = areas[i];
            SDL_BlitSurface(native->shadow, &areas[i], surface, &to);
        }
    }
    SDL_UpdateWindowSurfaceRects(native->sdl, areas, count);
}

// Every area is one transfer to the window system, whose fixed cost outweighs
// that of the pixels for the small areas of a busy frame. Beyond a few areas
// the frame is shown as the runs of 64-pixel tiles that its areas touch: fewer,
// larger transfers. Showing more than changed is harmless, since the surface
// holds the right pixels everywhere.
void coalesce(NativeWindow* native, int width, int height) {
    constexpr int fewAreas = 8;
    constexpr int tileShift = 6;
    std::vector<SDL_Rect>& areas = native->frameAreas;
    if (static_cast<int>(areas.size()) <= fewAreas || width <= 0 || height <= 0) {
        return;
    }
    const int columns = ((width - 1) >> tileShift) + 1;
    const int rows = ((height - 1) >> tileShift) + 1;
    std::vector<uint8_t>& touched = native->touchedTiles;
    touched.assign(static_cast<size_t>(columns) * rows, 0);
    for (const SDL_Rect& a : areas) {
        const int left = std::max(a.x, 0), top = std::max(a.y, 0);
        const int right = std::min(a.x + a.w, width), bottom = std::min(a.y + a.h, height);
        if (left >= right || top >= bottom) {
            continue;
        }
        for (int ty = top >> tileShift; ty <= (bottom - 1) >> tileShift; ++ty) {
            for (int tx = left >> tileShift; tx <= (right - 1) >> tileShift; ++tx) {
                touched[static_cast<size_t>(ty) * columns + tx] = 1;
            }
        }
    }
    areas.clear();
    for (int ty = 0; ty < rows; ++ty) {
        const uint8_t* row = touched.data() + static_cast<size_t>(ty) * columns;
        for (int tx = 0; tx < columns;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            const int first = tx;
            while (tx < columns && row[tx]) {
                ++tx;
            }
            const int x = first << tileShift, y = ty << tileShift;
            areas.push_back(
                SDL_Rect{x, y, std::min(tx << tileShift, width) - x, std::min((ty + 1) << tileShift, height) - y});
        }
    }
}

}  // namespace

void nativePresent(NativeWindow* native, const CopyNote& note) {
    SDL_Rect area{note.target.left, note.target.top, note.target.right - note.target.left,
                  note.target.bottom - note.target.top};
    if (note.window->inFrame) {
        native->frameAreas.push_back(area);
        return;
    }
    showAreas(native, &area, 1);
}

void nativeEndFrame(NativeWindow* native) {
    if (native == nullptr || native->frameAreas.empty()) {
        return;
    }
    if (SDL_Surface* surface = SDL_GetWindowSurface(native->sdl)) {
        coalesce(native, surface->w, surface->h);
    }
    showAreas(native, native->frameAreas.data(), static_cast<int>(native->frameAreas.size()));
    native->frameAreas.clear();
}

}  // namespace platform::detail
