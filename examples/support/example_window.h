// The window every scene example opens: an App in the example's colours, a
// stage over its canvas of the example's dirty mode, and App's frame loop,
// which ticks the stage. Kept in one place so that each example shows only its
// own idea.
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
    // Deletes the stage (and every node on it), then the App and its window.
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

    graphics::App* app = nullptr;            // owned
    graphics::WindowStage* stage = nullptr;  // owned; an example may delete it first and set it null
    graphics::Canvas* canvas = nullptr;      // the window's; its raster carries the window's palette
};

// The n of a "--frames n" argument, or 0 (run until closed) without one.
int framesArgument(int argc, char** argv);

}  // namespace examples
