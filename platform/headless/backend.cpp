// The headless backend's side of the window system: in-memory screens, a
// virtual clock, recorded message boxes and failures on request.
#include "platform/headless/headless_state.h"

namespace platform {

namespace headless {
HeadlessState& headlessState() {
    static HeadlessState* instance = new HeadlessState;
    return *instance;
}
}  // namespace headless

namespace detail {
namespace {

using headless::headlessState;

void sizeScreen(NativeWindow& native, int width, int height) {
    native.width = width;
    native.height = height;
    native.screen.assign(static_cast<size_t>(width) * height, 0);
}

}  // namespace

bool failureInjected(Operation operation) {
    auto& failures = headlessState().failures;
    auto found = failures.find(operation);
    if (found == failures.end()) {
        return false;
    }
    failures.erase(found);
    return true;
}

NativeWindow* nativeCreate(Window& window) {
    auto* native = new NativeWindow;
    sizeScreen(*native, window.clientWidth, window.clientHeight);
    return native;
}

void nativeDestroy(NativeWindow* native) { delete native; }

void nativeShow(NativeWindow*) {}

bool nativeFrame(NativeWindow* native, Frame& out) {
    if (native == nullptr) {
        return false;
    }
    out.pixels = reinterpret_cast<uint8_t*>(native->screen.data());
    out.width = native->width;
    out.height = native->height;
    out.pitch = native->width * 4;
    return true;
}

uint32_t nativeColour(NativeWindow*, uint8_t red, uint8_t green, uint8_t blue) {
    return (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

void nativePresent(NativeWindow*, const CopyNote& note) {
    if (note.filled) {
        return;  // not a copy of bitmap pixels
    }
    auto& copies = headlessState().copies;
    // A long run keeps only its latest copies; dropping the older half at once
    // keeps the cost of a copy constant.
    if (copies.size() >= headless::copiesKept) {
        copies.erase(copies.begin(), copies.begin() + headless::copiesKept / 2);
    }
    copies.push_back(headless::CopyRecord{note.window, note.stretched, note.target, note.source});
}

// Copies reach the in-memory screen as they are made; a frame adds nothing.
void nativeEndFrame(NativeWindow*) {}

Rect nativeFrameInsets(uint32_t style) {
    const int border = (style & (WindowStyle::Caption | WindowStyle::SizingFrame)) ? 4 : 0;
    const int title = (style & WindowStyle::Caption) ? 20 : 0;
    return Rect{border, border + title, border, border};
}

bool nativePump(int waitMilliseconds) {
    auto& h = headlessState();
    if (waitMilliseconds == 0) {
        return true;
    }
    if (h.idle && !h.inIdle) {
        h.inIdle = true;
        h.idle();
        h.inIdle = false;
    }
    if (waitMilliseconds < 0 && !messageWaiting()) {
        ++h.starved;
        return false;
    }
    return true;
}

// The virtual clock moves only when nothing, not even the idle handler, brings
// a message before the time is up: a timed wait then takes exactly its time.
void nativeWaitFor(uint32_t milliseconds) {
    auto& h = headlessState();
    if (h.idle && !h.inIdle) {
        h.inIdle = true;
        h.idle();
        h.inIdle = false;
    }
    if (!messageWaiting()) {
        h.ticks += milliseconds;
        headless::clockMoved();
    }
}

}  // namespace detail

Cursor* arrowCursor() {
    static Cursor arrow;
    return &arrow;
}

bool cursorPosition(int& x, int& y) {
    x = headless::headlessState().cursorX;
    y = headless::headlessState().cursorY;
    return true;
}

int showCursor(bool show) {
    int& count = headless::headlessState().cursorCount;
    count += show ? 1 : -1;
    return count;
}

void messageBox(const char* text) { headless::headlessState().messageBoxes.emplace_back(text != nullptr ? text : ""); }

uint32_t tickCount() { return headless::headlessState().ticks; }

}  // namespace platform
