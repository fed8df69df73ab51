// The test-facing controls of the headless backend.
#include <algorithm>
#include <cstdio>

#include "platform/headless/headless_state.h"

namespace platform::headless {
namespace {

// Input for a null or destroyed window is dropped here, so the callers need no check of their own.
void post(Window* window, MessageId id, uintptr_t wParam, intptr_t lParam) {
    if (detail::windowAlive(window)) {
        detail::postMessage(window, id, wParam, lParam);
    }
}

// Callers must check that the window is alive, since its native part is used at once. Pixels are
// resized before clientResized, so the screen already fits when the Size message is queued.
// Negative sizes become 0, and the new screen starts all zero.
void sizeScreen(Window& window, int width, int height, SizeKind kind) {
    NativeWindow& native = *window.native;
    native.width = std::max(0, width);
    native.height = std::max(0, height);
    native.screen.assign(static_cast<size_t>(native.width) * native.height, 0);
    detail::clientResized(&window, native.width, native.height, kind);
}

}  // namespace

// The windows go first, through nativeDestroy; then the assignment drops the idle handler,
// requested failures, recorded copies and message boxes. The HeadlessState object itself stays the
// same one, so references to it stay good.
void reset() {
    detail::resetState();
    headlessState() = HeadlessState{};
}

// With the sound device open, a jump forwards renders sound before this returns. Going from 1000
// back to 400 renders nothing, and a later move to 500 renders 100 milliseconds.
void setTickCount(uint32_t milliseconds) {
    headlessState().ticks = milliseconds;
    clockMoved();
}
void advanceClock(uint32_t milliseconds) {
    headlessState().ticks += milliseconds;
    clockMoved();
}

void setIdleHandler(std::function<void()> handler) { headlessState().idle = std::move(handler); }
int starvedWaits() { return headlessState().starved; }

void pressKey(Window* window, uint16_t code, uint16_t character, bool repeated) {
    post(window, MessageId::KeyDown, code, keyParam(character, repeated));
}
void releaseKey(Window* window, uint16_t code) { post(window, MessageId::KeyUp, code, keyParam(0, true)); }

void typeText(Window* window, const std::string& text) {
    // Taken as unsigned so that a byte above 127 stays positive: 0xE9 is sent as 233. A character
    // of several UTF-8 bytes arrives as several messages.
    for (unsigned char c : text) {
        post(window, MessageId::Char, c, 0);
    }
}

void mouseMessage(Window* window, MessageId kind, int x, int y) { post(window, kind, 0, pointParam(x, y)); }
void turnWheel(Window* window, int delta, int x, int y) {
    // Widened with its sign before the cast to unsigned, so a negative delta comes back unchanged
    // when the receiver casts wParam to a signed type.
    post(window, MessageId::MouseWheel, static_cast<uintptr_t>(static_cast<intptr_t>(delta)), pointParam(x, y));
}

void resizeClient(Window* window, int width, int height) {
    if (!detail::windowAlive(window)) {
        return;
    }
    sizeScreen(*window, width, height, SizeKind::Restored);
}

void minimise(Window* window) {
    // A second minimise must stop here, or it would save 0 by 0 as the size to restore.
    if (!detail::windowAlive(window) || window->sizeKind == SizeKind::Minimised) {
        return;
    }
    window->native->restoredWidth = window->native->width;
    window->native->restoredHeight = window->native->height;
    sizeScreen(*window, 0, 0, SizeKind::Minimised);
}

void restore(Window* window) {
    // Only a minimised window has a saved size to return to. resizeClient on a minimised window
    // also ends that state, and restore then does nothing.
    if (!detail::windowAlive(window) || window->sizeKind != SizeKind::Minimised) {
        return;
    }
    sizeScreen(*window, window->native->restoredWidth, window->native->restoredHeight, SizeKind::Restored);
}

void requestClose(Window* window) { post(window, MessageId::Close, 0, 0); }
void giveFocus(Window* window) { post(window, MessageId::QueryNewPalette, 0, 0); }
// Activate is queued before QueryNewPalette, so the window hears of the focus before it is asked
// about its palette. Losing the focus sends Activate alone.
void setFocus(Window* window, bool focused) {
    post(window, MessageId::Activate, focused ? 1 : 0, 0);
    if (focused) {
        giveFocus(window);
    }
}

void connectPad(Window* window, int pad) { post(window, MessageId::PadAdded, static_cast<uintptr_t>(pad), 0); }
void disconnectPad(Window* window, int pad) { post(window, MessageId::PadRemoved, static_cast<uintptr_t>(pad), 0); }
void pressPadButton(Window* window, int pad, PadButton button, bool down) {
    // For pad messages wParam carries the pad; the button, or the packed axis and value, goes in
    // lParam.
    post(window, down ? MessageId::PadButtonDown : MessageId::PadButtonUp, static_cast<uintptr_t>(pad),
         static_cast<intptr_t>(button));
}
void movePadAxis(Window* window, int pad, PadAxis axis, int16_t value) {
    post(window, MessageId::PadAxisMoved, static_cast<uintptr_t>(pad), padAxisParam(axis, value));
}

void setScreenSize(int width, int height) {
    // At least 1 by 1, so a screen is never empty.
    headlessState().screenWidth = std::max(1, width);
    headlessState().screenHeight = std::max(1, height);
}

// Changes only what cursorPosition answers; no mouse message is queued.
void setCursorPosition(int x, int y) {
    headlessState().cursorX = x;
    headlessState().cursorY = y;
}
int cursorDisplayCount() { return headlessState().cursorCount; }

// Stays pending until failureInjected is asked about this operation and takes it out, or until
// reset.
void failNext(Operation operation) { headlessState().failures.insert(operation); }

const std::vector<CopyRecord>& copies() { return headlessState().copies; }
void clearCopies() { headlessState().copies.clear(); }

const std::vector<std::string>& messageBoxes() { return headlessState().messageBoxes; }

// The vector is a copy, but its pointers are not owned by the caller and end with their windows.
std::vector<Window*> windows() {
    std::vector<Window*> out;
    for (const auto& window : detail::state().windows) {
        out.push_back(window.get());
    }
    return out;
}

bool windowInfo(Window* window, WindowInfo& out) {
    if (!detail::windowAlive(window)) {
        return false;
    }
    out = WindowInfo{window->className,    window->title, window->style,  window->classStyle,
                     window->cursor,       window->x,     window->y,      window->clientWidth,
                     window->clientHeight, window->shown, window->invalid};
    return true;
}

uint32_t screenPixel(Window* window, int x, int y) {
    if (!detail::windowAlive(window)) {
        return 0;
    }
    const NativeWindow& native = *window->native;
    // Checked against the native size, which is 0 by 0 while minimised, so every point then
    // answers 0.
    if (x < 0 || y < 0 || x >= native.width || y >= native.height) {
        return 0;
    }
    // Rows lie one after another without padding: in a screen 640 wide, point (5, 2) is pixel
    // 1285.
    return native.screen[static_cast<size_t>(y) * native.width + x];
}

bool saveScreenshot(Window* window, const std::string& path) {
    // An empty client area is refused before the file is opened, so no file is created or
    // overwritten for it.
    if (!detail::windowAlive(window) || window->native->width == 0 || window->native->height == 0) {
        return false;
    }
    const NativeWindow& native = *window->native;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = writeScreenshotPng(file, native.screen.data(), native.width, native.height);
    // fclose stands first so that the file is closed even when writing failed; its own result
    // counts too, as buffered data may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// Points into the live state, so later realisations and resets show through it.
const PaletteEntry* systemPalette() { return detail::state().system; }

// Counts only what the state's lists hold: the default palette and the stock bitmap a context owns
// are not included, so after a reset every count is 0.
LiveObjects liveObjects() {
    const detail::State& s = detail::state();
    return LiveObjects{static_cast<int>(s.classes.size()), static_cast<int>(s.windows.size()),
                       static_cast<int>(s.contexts.size()), static_cast<int>(s.palettes.size()),
                       static_cast<int>(s.bitmaps.size())};
}

}  // namespace platform::headless
