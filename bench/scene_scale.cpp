// Scene frame cost against sprite count and the cost of presenting, on the
// headless backend (see scene_scale.h).
#include "bench/scene_scale.h"

#include "platform/headless/headless_control.h"

int main(int argc, char** argv) {
    scenescale::Backend& backend = scenescale::backend();
    backend.reset = [] { platform::headless::reset(); };
    backend.settle = [] {};
    return scenescale::runAll(argc, argv);
}
