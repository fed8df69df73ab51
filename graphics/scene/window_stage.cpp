// WindowStage: redraw and present through the display window.
#include "graphics/scene/window_stage.h"

#include "graphics/canvas/canvas.h"
#include "graphics/core/input_queue.h"
#include "graphics/display/display_window.h"
#include "platform/platform.h"

namespace graphics {

namespace {

// The window calls this when its client area changes size.
void followClientSize(Stage& stage, const Rect& viewport) { stage.setViewport(viewport, DirtyMode::KeepMode, false); }

}  // namespace

WindowStage::WindowStage(DisplayWindow* window, Fixed originX, Fixed originY, DirtyMode mode, int32_t background)
    : Stage(originX, originY, background), window(window) {
    canvas = window->canvas;
    setViewport(window->picture, mode, true);
    window->stage = this;
    stageViewportHook = &followClientSize;
}

WindowStage::~WindowStage() {
    if (window->stage == this) window->stage = nullptr;
}

void WindowStage::redraw() {
    const Rect full{0, 0, canvas->raster.width, canvas->raster.height};
    const bool recording = mode != DirtyMode::FullRedraw;
    if (recording) {
        for (DirtyRect* entry = dirty.first; entry; entry = entry->next) drawArea(entry->area);
    } else {
        drawArea(full);
    }
    // The frame's copies share one device context and reach the screen in
    // one update when the frame ends.
    platform::beginFrame(window->hwnd);
    frameDC = platform::getDC(window->hwnd);
    if (recording && window->copiesAreas()) {
        for (DirtyRect* entry = dirty.first; entry; entry = entry->next) present(entry->area);
    } else if (!recording || dirty.first) {
        // A stretched copy covers the whole client area whatever changed.
        present(full);
    }
    platform::releaseDC(window->hwnd, frameDC);
    frameDC = nullptr;
    platform::endFrame(window->hwnd);
    dirty.clear();
}

void WindowStage::present(const Rect& area) {
    if (frameDC != nullptr) {
        window->copyToDevice(frameDC, &area);
        return;
    }
    platform::DeviceContext* dc = platform::getDC(window->hwnd);
    window->copyToDevice(dc, &area);
    platform::releaseDC(window->hwnd, dc);
}

bool WindowStage::acceptsEvent(const MouseEvent& event) { return event.window == window; }

}  // namespace graphics
