// Window classes and windows: registration, creation, sizes and invalid areas.
#include <algorithm>

#include "platform/common/window_system.h"

namespace platform {
namespace {

using detail::state;

// Compares the text, not the pointer. The result points into the vector of classes, so it holds
// only until a class is added or removed.
detail::ClassRecord* findClass(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (detail::ClassRecord& c : state().classes) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

// The smallest rectangle around both: {0, 0, 10, 10} and {50, 50, 60, 60} give {0, 0, 60, 60},
// including the area between them.
Rect unite(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

Rect wholeClient(const Window& window) { return Rect{0, 0, window.clientWidth, window.clientHeight}; }

}  // namespace

bool registerClass(const WindowClass& windowClass) {
    // A name can be registered once; a second registration fails and leaves the first as it was.
    if (windowClass.name == nullptr || windowClass.procedure == nullptr || findClass(windowClass.name) != nullptr) {
        return false;
    }
    state().classes.push_back(
        detail::ClassRecord{windowClass.name, windowClass.procedure, windowClass.style, windowClass.cursor});
    return true;
}

bool unregisterClass(const char* name) {
    detail::ClassRecord* record = findClass(name);
    if (record == nullptr) {
        return false;
    }
    auto& s = state();
    // A class stays while a window still names it, so its windows must be destroyed first.
    if (std::any_of(s.windows.begin(), s.windows.end(), [&](const auto& w) { return w->className == name; })) {
        return false;
    }
    s.classes.erase(s.classes.begin() + (record - s.classes.data()));
    return true;
}

// The reverse of the subtraction in createWindow. With headless insets of 4, 24, 4 and 4 for a
// captioned window, {0, 0, 640, 480} becomes {-4, -24, 644, 484}, and a window made 648 by 508
// gets a 640 by 480 client area.
bool adjustWindowRect(Rect& rect, uint32_t style) {
    const Rect insets = detail::nativeFrameInsets(style);
    rect.left -= insets.left;
    rect.top -= insets.top;
    rect.right += insets.right;
    rect.bottom += insets.bottom;
    return true;
}

Window* createWindow(const char* className, const char* title, uint32_t style, int x, int y, int width, int height) {
    const detail::ClassRecord* record = findClass(className);
    // The class is looked up first, so a call with an unknown class does not use up a failure a
    // test has requested.
    if (record == nullptr || detail::failureInjected(Operation::CreateWindow)) {
        return nullptr;
    }
    const Rect insets = detail::nativeFrameInsets(style);
    auto window = std::make_unique<Window>();
    window->className = record->name;
    window->procedure = record->procedure;
    window->classStyle = record->style;
    window->cursor = record->cursor;
    window->title = title != nullptr ? title : "";
    window->style = style;
    window->x = x;
    window->y = y;
    // The size asked for is that of the whole window; one smaller than its frame gets an empty
    // client area, not a negative one.
    window->clientWidth = std::max(0, width - insets.left - insets.right);
    window->clientHeight = std::max(0, height - insets.top - insets.bottom);
    // Comes after the client size is set, because the backend sizes its part from it. On failure
    // the unique_ptr frees the record and nothing has been listed.
    window->native = detail::nativeCreate(*window);
    if (window->native == nullptr) {
        return nullptr;
    }
    state().windows.push_back(std::move(window));
    // The window has its own allocation, so this pointer stays good when the vector grows.
    return state().windows.back().get();
}

void showWindow(Window* window) {
    // Showing a window twice does nothing more; only the first time is the whole client area
    // marked invalid.
    if (!detail::windowAlive(window) || window->shown) {
        return;
    }
    window->shown = true;
    detail::nativeShow(window->native);
    invalidateRect(window, nullptr, true);
}

bool destroyWindow(Window* window) {
    if (!detail::windowAlive(window)) {
        return false;
    }
    // Called directly, not queued, while the window is still listed and its native part exists, so
    // the procedure can still use both.
    window->procedure(window, MessageId::Destroy, 0, 0);
    auto& s = state();
    // The procedure may have destroyed the window itself.
    if (!detail::windowAlive(window)) {
        return true;
    }
    // Messages still waiting would otherwise carry a pointer to a freed window.
    std::erase_if(s.queue, [&](const Message& m) { return m.window == window; });
    for (auto& dc : s.contexts) {
        if (dc->window == window) {
            dc->window = nullptr;  // a context outliving its window draws nowhere
        }
    }
    // Must come before the erase, which frees the record that holds this pointer.
    detail::nativeDestroy(window->native);
    std::erase_if(s.windows, [&](const auto& w) { return w.get() == window; });
    return true;
}

bool isFullscreen(Window* window) { return detail::windowAlive(window) && window->fullscreen; }

bool getClientRect(Window* window, Rect& out) {
    if (!detail::windowAlive(window)) {
        return false;
    }
    out = wholeClient(*window);
    return true;
}

bool invalidateRect(Window* window, const Rect* area, bool) {
    if (!detail::windowAlive(window)) {
        return false;
    }
    const Rect added = area != nullptr ? *area : wholeClient(*window);
    // Only one rectangle is kept, so separate areas grow into the one that encloses them. A null
    // area means the whole client area.
    window->invalidArea = window->invalid ? unite(window->invalidArea, added) : added;
    window->invalid = true;
    return true;
}

void beginFrame(Window* window) {
    if (detail::windowAlive(window)) {
        window->inFrame = true;
    }
}

void endFrame(Window* window) {
    // Frames are not counted: after two beginFrame calls the first endFrame shows everything and
    // the second does nothing.
    if (!detail::windowAlive(window) || !window->inFrame) {
        return;
    }
    window->inFrame = false;
    detail::nativeEndFrame(window->native);
}

namespace detail {

void clientResized(Window* window, int width, int height, SizeKind kind) {
    if (!windowAlive(window)) {
        return;
    }
    const bool widthChanged = width != window->clientWidth;
    const bool heightChanged = height != window->clientHeight;
    // A change of kind alone still gets through and posts a Size message.
    if (!widthChanged && !heightChanged && kind == window->sizeKind) {
        return;
    }
    window->clientWidth = width;
    window->clientHeight = height;
    window->sizeKind = kind;
    // The new size is stored before the message is queued, so getClientRect already answers it
    // while the message waits.
    postMessage(window, MessageId::Size, static_cast<uintptr_t>(kind), pointParam(width, height));
    // Each style answers to its own direction: going from 640 by 480 to 640 by 500 invalidates
    // only a class with VerticalRedraw.
    if ((widthChanged && (window->classStyle & ClassStyle::HorizontalRedraw)) ||
        (heightChanged && (window->classStyle & ClassStyle::VerticalRedraw))) {
        invalidateRect(window, nullptr, true);
    }
}

Window* inputWindow() {
    auto& windows = state().windows;
    // New windows are added at the back, so walking backwards finds the newest shown one first.
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if ((*w)->shown) {
            return w->get();
        }
    }
    return nullptr;
}

}  // namespace detail
}  // namespace platform
