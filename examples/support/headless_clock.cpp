// Linked into the headless builds of the scene examples: the headless clock
// stands still on its own, so every idle moment of the message loop moves it on
// by one frame of 20 ms, and the examples animate as they would on screen.
#include "platform/headless/headless_control.h"

namespace {

struct AdvanceClockWhenIdle {
    AdvanceClockWhenIdle() {
        platform::headless::setIdleHandler([] { platform::headless::advanceClock(20); });
    }
};

const AdvanceClockWhenIdle advanceClockWhenIdle;

}  // namespace
