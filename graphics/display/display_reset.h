// For tests only: forgets the first window, the program's window and the
// recommended bitmap format, and restarts the clock, as in a fresh process. No
// program calls these.
#pragma once

#include "graphics/core/service_reset.h"

namespace graphics {

// Tests only: forgets the main and primary window and the viewport hook.
void resetDisplayStateForTests();
// Tests only: the frame clock starts again at its next reading.
void resetFrameTimerForTests();

// The clock, random numbers and input queues as a fresh process has them.
inline void resetCoreServicesForTests() {
    resetFrameTimerForTests();
    resetRandomForTests();
    resetInputQueuesForTests();
}

}  // namespace graphics
