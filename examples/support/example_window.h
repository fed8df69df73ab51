// The window every scene example opens: a display window in the example's
// colours, a stage over its canvas, and the message loop that ticks the stage.
// It is the same set-up a program of its own writes (see docs/guide.md), kept in
// one place so that each example shows only its own idea.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/graphics.h"

namespace examples {

class ExampleWindow {
public:
    ExampleWindow() = default;
    ExampleWindow(const ExampleWindow&) = delete;
    ExampleWindow& operator=(const ExampleWindow&) = delete;
    // Deletes the stage (and every node on it), then the window.
    ~ExampleWindow();

    // Opens a window with a canvas of width x height whose entries 10-245 show
    // colours[10..245]; false, with the reason on standard error, when it cannot.
    bool open(const char* title, int16_t width, int16_t height, const graphics::ColourTriple* colours,
              graphics::DirtyMode mode);

    // Runs the message loop, calling everyFrame after each stage tick, until the
    // window is closed or Escape is pressed, or after frames frames when frames > 0.
    // Answers the exit code.
    int run(int frames, const std::function<void()>& everyFrame = {});

    // Writes what the canvas shows as a picture file.
    graphics::ErrorCode save(const char* name);

    graphics::WindowStage* stage = nullptr;
    graphics::Canvas* canvas = nullptr;  // the window's; its raster carries palette
    graphics::Palette palette;           // all 256 entries the window shows

private:
    bool classRegistered = false;
};

// The n of a "--frames n" argument, or 0 (run until closed) without one.
int framesArgument(int argc, char** argv);

}  // namespace examples
