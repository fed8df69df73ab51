// Scene frame cost against sprite count and the cost of presenting, through the
// SDL backend in a real window (see scene_scale.h). Needs a display: run it with
// `make bench-sdl`, which starts a private virtual X server.
#include <chrono>
#include <thread>

#include "bench/scene_scale.h"

int main(int argc, char** argv) {
    scenescale::Backend& backend = scenescale::backend();
    backend.reset = [] {};
    // The window manager and server get a moment to map the new window, and
    // whatever events that brings are handled before measuring.
    backend.settle = [] {
        for (int i = 0; i < 20; ++i) {
            scenescale::pumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    backend.afterFrame = [] { scenescale::pumpMessages(); };
    return scenescale::runAll(argc, argv);
}
