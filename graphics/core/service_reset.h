// For tests only: puts the clock, the random generator and the input queues
// back to the state they have when a process starts. No program calls these.
#pragma once

namespace graphics {

// Tests only: the clock, random numbers and input queues as a fresh process has them.
void resetFrameTimerForTests();
void resetRandomForTests();
void resetInputQueuesForTests();

// All three at once.
inline void resetCoreServicesForTests() {
    resetFrameTimerForTests();
    resetRandomForTests();
    resetInputQueuesForTests();
}

}  // namespace graphics
