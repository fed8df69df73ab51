// Filling the system palette's free entries with black.
#include "graphics/display/system_palette.h"

#include "platform/platform.h"

namespace graphics {

// Realises an all-black palette on the screen's context and then takes it away again. The table is
// built once, at the first call, and the function does nothing when there is no screen context.
void clearSystemPalette() {
    static const platform::LogPalette black = [] {
        platform::LogPalette log;
        for (platform::PaletteEntry& e : log.entries) {
            e = platform::PaletteEntry{0, 0, 0, platform::PaletteNoCollapse};
        }
        return log;
    }();
    platform::DeviceContext* screen = platform::getDC(nullptr);
    if (screen == nullptr) {
        return;
    }
    if (platform::LogicalPalette* palette = platform::createPalette(black)) {
        platform::LogicalPalette* previous = platform::selectPalette(screen, palette);
        platform::realizePalette(screen);
        // The previous palette goes back first, as a palette must not be deleted while selected.
        platform::selectPalette(screen, previous);
        platform::deletePalette(palette);
    }
    platform::releaseDC(nullptr, screen);
}

}  // namespace graphics
