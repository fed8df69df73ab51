// Showing copies in an SDL window: each on its own outside a frame, or all the
// areas of a frame in one update of the window surface when the frame ends.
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
    showAreas(native, native->frameAreas.data(), static_cast<int>(native->frameAreas.size()));
    native->frameAreas.clear();
}

}  // namespace platform::detail
