// Linked into the headless build of the first program as its user: each frame
// moves the clock on 20 ms; the ball's place on the screen is read twice and
// must have moved right; then Escape is pressed, which must end the program
// with exit code 0. A ball that stands still ends it with exit code 3.
#include <cstdio>
#include <cstdlib>

#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"

namespace {

// The leftmost column of row 100 that is not the background, or -1.
int ballColumn(platform::Window* window) {
    const uint32_t background = platform::headless::screenPixel(window, 0, 0);
    for (int x = 0; x < 320; ++x) {
        if (platform::headless::screenPixel(window, x, 100) != background) return x;
    }
    return -1;
}

struct Script {
    int frame = 0;
    int firstColumn = -1;

    Script() {
        platform::headless::setIdleHandler([this] {
            platform::headless::advanceClock(20);
            const auto windows = platform::headless::windows();
            if (windows.empty()) return;
            platform::Window* window = windows.front();
            ++frame;
            if (frame == 10) firstColumn = ballColumn(window);
            if (frame == 30) {
                const int column = ballColumn(window);
                std::printf("ball at column %d after frame 10, %d after frame 30\n", firstColumn, column);
                if (firstColumn < 0 || column <= firstColumn) std::_Exit(3);
                platform::headless::pressKey(window, platform::Key::Escape);
            }
        });
    }
};

const Script script;

}  // namespace
