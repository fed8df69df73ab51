// Painting an area of a window in one colour: the borders around a picture
// that does not cover the whole client area.
#include <algorithm>

#include "platform/common/window_system.h"

namespace platform {

bool fillArea(DeviceContext* dc, const Rect& area, PaletteEntry colour) {
    if (!detail::contextValid(dc) || dc->kind == DeviceContext::Kind::Offscreen) {
        return false;
    }
    Frame frame;
    Window* window = dc->window;
    if (window == nullptr || !detail::nativeFrame(window->native, frame)) {
        return true;  // the screen, or a window that is gone: nothing to paint
    }
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, frame.width),
                       std::min(area.bottom, frame.height)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) {
        return true;
    }
    const uint32_t pixel = detail::nativeColour(window->native, colour.red, colour.green, colour.blue);
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(frame.pixels + static_cast<size_t>(y) * frame.pitch);
        std::fill(row + clipped.left, row + clipped.right, pixel);
    }
    detail::nativePresent(window->native, CopyNote{window, false, clipped, Rect{}, true});
    return true;
}

}  // namespace platform
