// Window set-up and frame loop shared by the scene examples, through App.
#include "examples/support/example_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace examples {

ExampleWindow::~ExampleWindow() {
    delete stage;
    delete app;
}

bool ExampleWindow::open(const char* title, int16_t width, int16_t height, const graphics::ColourTriple* colours,
                         graphics::DirtyMode mode) {
    app = new (std::nothrow) graphics::App(width, height, title, colours);
    if (app == nullptr || app->result() != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "Can't create window: %s\n",
                     graphics::errorMessage(app != nullptr ? app->result() : graphics::ErrorCode::OutOfMemory));
        return false;
    }
    // The canvas carries the colours on screen, so that the examples pick colours by value.
    canvas = &app->canvas();
    stage = new (std::nothrow) graphics::WindowStage(&app->window(), 0, 0, mode, 0);
    if (stage == nullptr) {
        std::fprintf(stderr, "Can't create the stage\n");
        return false;
    }
    return true;
}

int ExampleWindow::run(int frames, const std::function<void()>& everyFrame) {
    // Each frame of App updates the stage first; Escape or closing ends the loop.
    int frame = 0;
    return app->run([&] {
        if (everyFrame) everyFrame();
        return frames <= 0 || ++frame < frames;
    });
}

// Needs a successful open, which sets canvas.
graphics::ErrorCode ExampleWindow::save(const char* name) { return graphics::saveImageFile(name, canvas->raster); }

int framesArgument(int argc, char** argv) {
    // Stopping one short of argc ensures a value follows: "--frames 30" gives 30, while a trailing
    // "--frames" is ignored and gives 0. Text that isn't a number also gives 0, so run sets no
    // limit.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) return std::atoi(argv[i + 1]);
    }
    return 0;
}

}  // namespace examples
