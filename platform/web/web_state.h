// The web backend's own state beside the shared window system: each window is
// a <canvas> on the page, drawn from a buffer of RGBA pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/window_system.h"

namespace platform {

struct NativeWindow {
    Window* owner = nullptr;
    std::string canvas;            // the element's CSS selector, "#palette8-1", ...
    std::vector<uint32_t> pixels;  // RGBA bytes in memory order, as ImageData holds them
    int width = 0;
    int height = 0;
    bool frameTouched = false;  // areas copied during the current frame
    Rect frameArea;             // their union, shown when the frame ends
    int shownWidth = 0;         // the client size while the page is hidden
    int shownHeight = 0;
};

namespace web {

struct WebState {
    int canvases = 0;  // canvases made, for their names
    int cursorCount = 0;
    int pointerX = 0;  // the pointer in page pixels
    int pointerY = 0;
    // The last click, for telling a double click.
    double lastClickTime = -1e9;
    int lastClickButton = -1;
    int lastClickX = 0;
    int lastClickY = 0;
    // Game pads as last seen, to turn their state into messages.
    struct Pad {
        bool connected = false;
        bool buttons[16] = {};
        int16_t axes[6] = {};
    } pads[MaxPads];
};

WebState& webState();
// The window whose canvas the page shows (the first one made), or null.
Window* pageWindow();
// Listens to the keyboard, pointer, wheel, touch and focus of a window's canvas.
void listenTo(NativeWindow& native);
// Turns the pads' state into messages; called once a frame.
void samplePads();
// Shows a client area's pixels in its canvas.
void showArea(NativeWindow& native, const Rect& area);

}  // namespace web
}  // namespace platform
