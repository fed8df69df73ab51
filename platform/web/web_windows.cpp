// Windows as canvases: making them, their RGBA pixels, showing copies with
// putImageData, fullscreen and filled areas.
#include <algorithm>
#include <cstdio>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_state.h"

// Makes (or finds) the canvas for a window and sizes its drawing buffer; the
// page's CSS scales it with crisp pixels.
// clang-format off
EM_JS(void, palette8MakeCanvas, (const char* id, int width, int height, const char* title), {
    const name = UTF8ToString(id);
    let canvas = document.getElementById(name);
    if (!canvas) {
        // An element that already has this id is reused, so a page can supply its own canvas. A
        // new one needs exactly this id, as the later lookups go by it.
        canvas = document.createElement('canvas');
        canvas.id = name;
        (document.getElementById('palette8-screen') || document.body).appendChild(canvas);
    }
    canvas.width = width;
    canvas.height = height;
    canvas.tabIndex = 0;
    canvas.classList.add('palette8-window');
    document.title = UTF8ToString(title);
    if (window.palette8Fit) window.palette8Fit(canvas);
});
// clang-format on

// clang-format off
EM_JS(void, palette8RemoveCanvas, (const char* id), {
    const canvas = document.getElementById(UTF8ToString(id));
    if (canvas && canvas.id !== 'palette8-1') canvas.remove();
});
// clang-format on

// clang-format off
EM_JS(void, palette8PutPixels, (const char* id, const uint32_t* pixels, int width, int height, int left, int top,
                                int right, int bottom), {
    const canvas = document.getElementById(UTF8ToString(id));
    if (!canvas || width <= 0 || height <= 0) return;
    if (canvas.width !== width || canvas.height !== height) {
        // Assigning either dimension clears a canvas even when the value is the same, hence the
        // comparison first. The sizes differ after nativeFrame has resized the pixel buffer, which
        // leaves the element alone.
        canvas.width = width;
        canvas.height = height;
    }
    const context = canvas.getContext('2d');
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0, left, top, right - left, bottom - top);
    if (window.palette8Presented) window.palette8Presented(canvas, left, top, right - left, bottom - top);
});
// clang-format on

// clang-format off
EM_JS(void, palette8SetFullscreen, (const char* id, int on), {
    const canvas = document.getElementById(UTF8ToString(id));
    if (!canvas) return;
    if (on && !document.fullscreenElement && canvas.requestFullscreen) {
        // The browser may refuse, for instance without a user gesture. The empty catch keeps that
        // from surfacing as an unhandled rejection.
        canvas.requestFullscreen().catch(() => {});
    } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    }
});
// clang-format on

// clang-format off
EM_JS(int, palette8ScreenWidth, (), { return window.screen.width | 0; });
EM_JS(int, palette8ScreenHeight, (), { return window.screen.height | 0; });

namespace platform {

namespace web {

// Made on first use and never deleted, so the reference stays valid for browser callbacks however
// late they run.
WebState& webState() {
    static WebState* instance = new WebState;
    return *instance;
}

// Goes by the selector, not by position in the list. Numbers are not reused, so once the first
// window is gone this gives null, and key, focus and pad events are dropped.
Window* pageWindow() {
    for (const auto& window : detail::state().windows) {
        if (window->native != nullptr && window->native->canvas == "#palette8-1") return window.get();
    }
    return nullptr;
}

// Clips the area to the buffer and skips an empty result: in a 640 by 480 window, {-5, 10, 700,
// 50} becomes {0, 10, 640, 50}. The + 1 passes the id without the selector's '#'.
void showArea(NativeWindow& native, const Rect& area) {
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, native.width),
                       std::min(area.bottom, native.height)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return;
    palette8PutPixels(native.canvas.c_str() + 1, native.pixels.data(), native.width, native.height, clipped.left,
                      clipped.top, clipped.right, clipped.bottom);
}

}  // namespace web

namespace detail {
namespace {

// Refills the whole buffer with opaque black, so the old picture is lost and pixel pointers handed
// out earlier must not be used again. Negative sizes count as 0.
void sizeBuffer(NativeWindow& native, int width, int height) {
    native.width = std::max(width, 0);
    native.height = std::max(height, 0);
    native.pixels.assign(static_cast<size_t>(native.width) * native.height, 0xFF000000u);
}

}  // namespace

bool failureInjected(Operation) { return false; }

// The order matters: the selector names the element, the element must exist before listenTo looks
// it up, and owner must be set because listenTo hands it to the callbacks. The result is freed by
// nativeDestroy.
NativeWindow* nativeCreate(Window& window) {
    auto* native = new NativeWindow;
    native->owner = &window;
    // Counting before use makes the first window "#palette8-1", the name pageWindow searches for
    // and palette8RemoveCanvas leaves on the page.
    native->canvas = "#palette8-" + std::to_string(++web::webState().canvases);
    sizeBuffer(*native, window.clientWidth, window.clientHeight);
    palette8MakeCanvas(native->canvas.c_str() + 1, native->width, native->height, window.title.c_str());
    web::listenTo(*native);
    return native;
}

// The element goes first, since its name is stored in the object being deleted.
void nativeDestroy(NativeWindow* native) {
    if (native != nullptr) palette8RemoveCanvas(native->canvas.c_str() + 1);
    delete native;
}

void nativeShow(NativeWindow* native) {
    if (native != nullptr) web::showArea(*native, Rect{0, 0, native->width, native->height});
}

// Lends out the window's own buffer, without a copy; the pointer holds until the next change of
// size.
bool nativeFrame(NativeWindow* native, Frame& out) {
    if (native == nullptr) return false;
    // A Size message may have changed the client area since the last copy.
    if (native->width != native->owner->clientWidth || native->height != native->owner->clientHeight) {
        sizeBuffer(*native, native->owner->clientWidth, native->owner->clientHeight);
    }
    out.pixels = reinterpret_cast<uint8_t*>(native->pixels.data());
    out.width = native->width;
    out.height = native->height;
    // Bytes per row, at four per pixel: 640 pixels make 2560.
    out.pitch = native->width * 4;
    return true;
}

// ImageData keeps red, green, blue and alpha bytes in that order in memory.
uint32_t nativeColour(NativeWindow*, uint8_t red, uint8_t green, uint8_t blue) {
    // Red 0x12, green 0x34 and blue 0x56 give 0xFF563412, which little-endian memory holds as 12
    // 34 56 FF. Alpha is full because putImageData replaces pixels without blending, so a lower
    // value would let the page show through.
    return uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16) | 0xFF000000u;
}

// Outside a frame a copy is shown at once; inside one its area is only noted, and nativeEndFrame
// shows the lot.
void nativePresent(NativeWindow* native, const CopyNote& note) {
    if (native == nullptr) return;
    if (!note.window->inFrame) {
        web::showArea(*native, note.target);
        return;
    }
    // The first copy replaces frameArea instead of joining it, as it still holds the previous
    // frame's area.
    if (!native->frameTouched) {
        native->frameArea = note.target;
        native->frameTouched = true;
        return;
    }
    // {10, 10, 50, 50} joined with {40, 0, 90, 20} gives {10, 0, 90, 50}. Pixels that no copy
    // touched are simply sent again from the buffer.
    Rect& area = native->frameArea;
    area = Rect{std::min(area.left, note.target.left), std::min(area.top, note.target.top),
                std::max(area.right, note.target.right), std::max(area.bottom, note.target.bottom)};
}

// One putImageData of the frame's copies: the union of their areas.
void nativeEndFrame(NativeWindow* native) {
    // A frame without copies costs no drawing.
    if (native == nullptr || !native->frameTouched) return;
    native->frameTouched = false;
    web::showArea(*native, native->frameArea);
}

// A canvas has no frame around it.
Rect nativeFrameInsets(uint32_t) { return Rect{}; }

}  // namespace detail

bool setFullscreen(Window* window, bool fullscreen) {
    if (!detail::windowAlive(window) || window->native == nullptr) return false;
    // Leaving here also protects windowedArea: a second request for fullscreen would otherwise
    // overwrite it with the screen's size.
    if (window->fullscreen == fullscreen) return true;
    palette8SetFullscreen(window->native->canvas.c_str() + 1, fullscreen ? 1 : 0);
    if (fullscreen) {
        // Saved before clientResized changes the client size. Left and top are 0, so right and
        // bottom serve as width and height on the way back.
        window->windowedArea = Rect{0, 0, window->clientWidth, window->clientHeight};
        window->fullscreen = true;
        // The flag is already set, so whatever the resize triggers sees the new state. The screen
        // size is in CSS pixels, which can be fewer than the display's physical ones.
        detail::clientResized(window, palette8ScreenWidth(), palette8ScreenHeight());
    } else {
        window->fullscreen = false;
        detail::clientResized(window, window->windowedArea.right, window->windowedArea.bottom);
    }
    return true;
}

}  // namespace platform
