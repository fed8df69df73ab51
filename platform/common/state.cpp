// The process-wide state of the window system and the static colours of the system palette.
#include <algorithm>

#include "platform/common/window_system.h"

namespace platform::detail {
namespace {

// The twenty colours a 256-colour display reserves: ten at each end.
constexpr PaletteEntry lowStatic[10] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
};
constexpr PaletteEntry highStatic[10] = {
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0}, {255, 255, 255, 0},
};

// Leaves the ten low colours in entries 0 to 9, the ten high ones in 246 to 255, and the 236
// entries between them at their default value.
void startSystemPalette(State& s) {
    for (PaletteEntry& e : s.system) {
        e = PaletteEntry{};
    }
    std::copy(std::begin(lowStatic), std::end(lowStatic), s.system);
    std::copy(std::begin(highStatic), std::end(highStatic), s.system + 246);
    // The palette every context starts with: just the static colours.
    s.defaultPalette.log.count = 20;
    std::copy(std::begin(lowStatic), std::end(lowStatic), s.defaultPalette.log.entries);
    // The default palette packs both ends together, so its entry 10 is the colour that stands at
    // 246 in the system palette.
    std::copy(std::begin(highStatic), std::end(highStatic), s.defaultPalette.log.entries + 10);
    s.defaultPalette.stock = true;
}

State* makeState() {
    auto* s = new State;
    startSystemPalette(*s);
    return s;
}

}  // namespace

State& state() {
    // Made on the first call and never deleted, so no destructor of it runs while the process
    // exits.
    static State* instance = makeState();
    return *instance;
}

void resetState() {
    State& s = state();
    // A Window holds its native part as a plain pointer, so clearing the vector alone would leak
    // it.
    for (auto& window : s.windows) {
        nativeDestroy(window->native);
    }
    s.windows.clear();
    s.contexts.clear();
    s.bitmaps.clear();
    s.palettes.clear();
    s.classes.clear();
    s.queue.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    // The palette it pointed to is gone; a new one at the same address would otherwise pass for
    // already realised.
    s.lastRealised = nullptr;
    s.defaultPalette = LogicalPalette{};
    startSystemPalette(s);
}

// Compares addresses and never reads through the pointer, so a pointer to a destroyed window may
// be passed.
bool windowAlive(const Window* window) {
    if (window == nullptr) {
        return false;
    }
    const auto& windows = state().windows;
    return std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == window; });
}

void postMessage(Window* window, MessageId id, uintptr_t wParam, intptr_t lParam) {
    state().queue.push_back(Message{window, id, wParam, lParam});
}

}  // namespace platform::detail
