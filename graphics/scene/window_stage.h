// WindowStage: the stage that draws into a display window's off-screen canvas
// and copies the changed areas to that window.
#pragma once

#include <cstdint>

#include "graphics/scene/stage.h"

namespace graphics {

class DisplayWindow;
}  // namespace graphics

namespace platform {
struct DeviceContext;
}  // namespace platform

namespace graphics {

class WindowStage : public Stage {
public:
    // Attaches itself to the window and records the whole canvas for the first frame.
    WindowStage(DisplayWindow* window, Fixed originX, Fixed originY, DirtyMode mode, int32_t background);

    void redraw() override;
    void present(const Rect& area) override;
    // Detaches from the window, which must not keep a pointer to a dead stage.
    ~WindowStage() override;
    // Events of this stage's own window only.
    bool acceptsEvent(const MouseEvent& event) override;

    DisplayWindow* const window;  // not owned

private:
    // The window's device context while redraw presents a frame.
    platform::DeviceContext* frameDC = nullptr;
};

}  // namespace graphics
