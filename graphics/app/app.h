// The front door: one object that opens a window with a palette, hands out its
// canvas and runs the frame loop, for a first program of a few lines. The
// window-system API it is built on (DisplayWindow, WindowStage, platform.h)
// stays for the programs that want every step in their own hands.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "graphics/display/input_state.h"
#include "graphics/scene/window_stage.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace graphics {

// A window of a size and title with its 8-bit canvas, and its frame loop:
//
//     App app(320, 200, "Hello");
//     while (app.frame()) { ...draw on app.canvas()... }
//
// frame() shows what was drawn since the last one, waits for the display's
// next refresh, takes the waiting messages, and answers false once the window
// has closed (Escape closes it unless escapeQuits is off). A loop of its own
// cannot run in a web page, where the platform calls each frame: there use
// run(), which works everywhere. One App at a time.
class App {
public:
    // Opens and shows the window: a canvas of width x height in a window of
    // that client size. colours is a table of 256, of which the display keeps
    // entries 0-9 and 246-255; null gives a colour cube in 10-225 and greys in
    // 226-245. result() says whether it worked; after a failure the App does nothing.
    App(int16_t width, int16_t height, const char* title, const ColourTriple* colours = nullptr);
    // Closes the window if it is still open and releases everything.
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Ok, or why the window could not be opened.
    ErrorCode result() const { return result_; }

    // One frame of a loop the program runs itself; false once the window is
    // closed (and at once after a failed start). Not for the web: see run().
    bool frame();
    // Calls frame (a callable answering bool) once a frame through the
    // platform's loop until it answers false or the window closes, and answers
    // the exit code. On the desktop it returns; in a web page it never does,
    // so a program there finishes its work inside frame.
    template <typename Frame>
    int run(Frame&& frame);

    // The canvas the window shows; its raster carries the window's palette.
    Canvas& canvas() { return *window_->canvas; }
    // The window's colours, all 256 entries.
    const Palette& palette() const { return palette_; }
    // The entry of the program's colours (10-245) nearest to the colour.
    uint8_t colour(uint8_t red, uint8_t green, uint8_t blue) const;
    // A stage over the whole canvas for image nodes, made on first use. Once
    // the window has a stage (this one, or one the program attaches itself),
    // frame() updates the stages (moving nodes and redrawing only what
    // changed) instead of showing the whole canvas.
    WindowStage& stage();
    // The display window underneath, for what the App does not offer.
    DisplayWindow& window() { return *window_; }

    // Input as it stands after the last frame's messages.
    bool keyDown(uint16_t code) const { return isKeyDown(code); }
    const MouseState& mouse() const { return mouseState(); }
    bool padConnected(int pad) const { return graphics::padConnected(pad); }
    bool padButton(int pad, platform::PadButton button) const { return graphics::padButton(pad, button); }
    float padAxis(int pad, platform::PadAxis axis) const { return graphics::padAxis(pad, axis); }

    // Fullscreen on or off (Alt+Enter and F11 toggle it too); false when refused.
    bool setFullscreen(bool fullscreen);
    // Milliseconds between the last two frames (0 on the first), for movement
    // that keeps its speed whatever the frame rate.
    uint32_t frameMilliseconds() const { return frameMilliseconds_; }
    // Frames shown so far.
    uint32_t frameCount() const { return frameCount_; }
    // Closes the window; the next frame answers false.
    void close();
    // The exit code the quit message carried (0 when the window was closed).
    int exitCode() const { return exitCode_; }

    // Escape closes the window; on unless the program turns it off.
    bool escapeQuits = true;

private:
    // Everything of a frame but the wait: show, take messages, note the time.
    bool turn();
    void present();
    static bool waitOnce(void* context);

    ErrorCode result_ = ErrorCode::OutOfMemory;
    DisplayWindow* window_ = nullptr;
    WindowStage* stage_ = nullptr;
    Palette palette_;
    bool classRegistered_ = false;
    bool open_ = false;     // between a good start and the quit message
    bool closing_ = false;  // destroyWindow asked, quit message not yet seen
    int exitCode_ = 0;
    uint32_t frameCount_ = 0;
    uint32_t frameMilliseconds_ = 0;
    uint32_t lastTick_ = 0;
};

template <typename Frame>
int App::run(Frame&& frame) {
    struct Loop {
        App& app;
        Frame& frame;
    } loop{*this, frame};
    if (!open_) return exitCode_;
    platform::runLoop(
        [](void* context) {
            auto& self = *static_cast<Loop*>(context);
            if (!self.app.turn()) return false;
            if (!self.frame()) self.app.close();
            return true;
        },
        &loop, true);
    return exitCode_;
}

}  // namespace graphics
