// The frame clock over the platform's millisecond counter.
#include "graphics/display/frame_timer.h"

#include "graphics/display/display_reset.h"
#include "platform/platform.h"

namespace graphics {
namespace {

// A flag of its own rather than epoch 0 meaning "unread", so that a counter
// that reads 0 at the first call still starts the clock.
bool started = false;
uint32_t epoch = 0;

}  // namespace

int32_t FrameTimer::now() {
    const uint32_t t = platform::tickCount();
    if (!started) {
        started = true;
        epoch = t;
        return 0;
    }
    const uint32_t elapsed = t - epoch;
    return static_cast<int32_t>(elapsed / 1000.0 * 256.0);
}

void resetFrameTimerForTests() {
    started = false;
    epoch = 0;
}

}  // namespace graphics
