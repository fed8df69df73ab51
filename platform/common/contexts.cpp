// Device contexts of windows and of the screen, painting, and the logical and system palettes.
#include <algorithm>

#include "platform/common/window_system.h"

namespace platform {
namespace {

using detail::state;

bool contextAlive(const DeviceContext* dc) {
    const auto& contexts = state().contexts;
    return dc != nullptr && std::any_of(contexts.begin(), contexts.end(), [&](const auto& c) { return c.get() == dc; });
}

// The default palette lives in the state itself and not in the list of created palettes, so it
// needs its own comparison.
bool paletteAlive(const LogicalPalette* palette) {
    auto& s = state();
    return palette != nullptr &&
           (palette == &s.defaultPalette ||
            std::any_of(s.palettes.begin(), s.palettes.end(), [&](const auto& p) { return p.get() == palette; }));
}

// Every context counts as one selection of its palette from the start. releaseDC and selectPalette
// keep that count in step, and deletePalette relies on it.
DeviceContext* addContext(DeviceContext::Kind kind, Window* window) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    dc->window = window;
    dc->palette = &state().defaultPalette;
    dc->palette->selections++;
    state().contexts.push_back(std::move(dc));
    return state().contexts.back().get();
}

bool sameColour(const PaletteEntry& a, const PaletteEntry& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A foreground realisation: the palette may take every free entry, in the order
// of its own entries. No-collapse entries always get a free entry of their own;
// others reuse an equal colour that is static or already placed. Once the free
// entries run out the rest would be matched to existing colours, which changes nothing.
int realizeForeground(const LogPalette& log) {
    PaletteEntry* system = state().system;
    // Slots 10 to 245 are the free ones, 236 in all; the ten at either end are static and are
    // compared but never written.
    int nextFree = 10;
    int changed = 0;
    const int count = std::min<int>(log.count, 256);
    for (int i = 0; i < count; ++i) {
        const PaletteEntry& entry = log.entries[i];
        if (!(entry.flags & PaletteNoCollapse)) {
            // Slots from nextFree upwards are left out because they still hold colours of an
            // earlier realisation, which a later entry may overwrite. For collapsible, non-static
            // colours A, B, A the slots 10 and 11 are filled and the second A finds slot 10, so
            // nextFree stays at 12.
            const bool placed =
                std::any_of(system, system + 10, [&](const auto& e) { return sameColour(e, entry); }) ||
                std::any_of(system + 10, system + nextFree, [&](const auto& e) { return sameColour(e, entry); }) ||
                std::any_of(system + 246, system + 256, [&](const auto& e) { return sameColour(e, entry); });
            if (placed) {
                continue;
            }
        }
        if (nextFree > 245) {
            continue;
        }
        // The slot is used up even when it already holds the colour, so realising the same palette
        // twice in a row gives 0 the second time.
        PaletteEntry& slot = system[nextFree++];
        if (!sameColour(slot, entry)) {
            slot = PaletteEntry{entry.red, entry.green, entry.blue, 0};
            ++changed;
        }
    }
    return changed;
}

}  // namespace

namespace detail {
bool contextValid(const DeviceContext* dc) { return contextAlive(dc); }
}  // namespace detail

// No window means the whole screen. Each call adds a new context, which stays in the list until
// releaseDC takes it out.
DeviceContext* getDC(Window* window) {
    if (window == nullptr) {
        return addContext(DeviceContext::Kind::Screen, nullptr);
    }
    if (!detail::windowAlive(window)) {
        return nullptr;
    }
    return addContext(DeviceContext::Kind::Window, window);
}

// The context alone decides, the window is not looked at. Off-screen contexts are refused because
// deleteContext also has to detach their bitmap.
int releaseDC(Window*, DeviceContext* dc) {
    if (!contextAlive(dc) || dc->kind == DeviceContext::Kind::Offscreen) {
        return 0;
    }
    // The count must drop first, since the erase destroys the context that leads to the palette.
    dc->palette->selections--;
    std::erase_if(state().contexts, [&](const auto& c) { return c.get() == dc; });
    return 1;
}

DeviceContext* beginPaint(Window* window, PaintInfo& paint) {
    paint = PaintInfo{};
    if (!detail::windowAlive(window)) {
        return nullptr;
    }
    // With nothing marked invalid the whole client area is painted.
    paint.area = window->invalid ? window->invalidArea : Rect{0, 0, window->clientWidth, window->clientHeight};
    window->invalid = false;
    paint.dc = getDC(window);
    return paint.dc;
}

void endPaint(Window* window, const PaintInfo& paint) {
    if (paint.dc != nullptr) {
        releaseDC(window, paint.dc);
    }
}

LogicalPalette* createPalette(const LogPalette& log) {
    if (log.count == 0 || log.count > 256 || detail::failureInjected(Operation::CreatePalette)) {
        return nullptr;
    }
    auto palette = std::make_unique<LogicalPalette>();
    palette->log = log;
    state().palettes.push_back(std::move(palette));
    return state().palettes.back().get();
}

// Hands back the previous palette so that the caller can restore it; null means nothing changed.
// System colours stay as they are until realizePalette.
LogicalPalette* selectPalette(DeviceContext* dc, LogicalPalette* palette) {
    if (!contextAlive(dc) || !paletteAlive(palette)) {
        return nullptr;
    }
    LogicalPalette* previous = dc->palette;
    previous->selections--;
    palette->selections++;
    dc->palette = palette;
    return previous;
}

int realizePalette(DeviceContext* dc) {
    if (!contextAlive(dc) || dc->kind == DeviceContext::Kind::Offscreen || dc->palette->stock) {
        return 0;
    }
    // Windows realise their palette on every copy to the screen; the common
    // case of an unchanged palette must cost nothing.
    if (dc->palette == state().lastRealised) {
        return 0;
    }
    state().lastRealised = dc->palette;
    return realizeForeground(dc->palette->log);
}

bool deletePalette(LogicalPalette* palette) {
    if (!paletteAlive(palette) || palette->stock || palette->selections > 0) {
        return false;
    }
    if (state().lastRealised == palette) {
        state().lastRealised = nullptr;  // a new palette may come to live at the same address
    }
    std::erase_if(state().palettes, [&](const auto& p) { return p.get() == palette; });
    return true;
}

int getSystemPaletteEntries(DeviceContext* dc, int first, int count, PaletteEntry* out) {
    if (!contextAlive(dc) || out == nullptr || first < 0 || count <= 0 || first >= 256) {
        return 0;
    }
    // Cut at the table's end: first 250 with count 20 copies and returns 6.
    count = std::min(count, 256 - first);
    std::copy(state().system + first, state().system + first + count, out);
    return count;
}

}  // namespace platform
