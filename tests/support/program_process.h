// For tests that run a whole program on the headless backend: a fresh start
// for each run, and the check that a run left nothing of its window behind.
#pragma once

#include <gtest/gtest.h>

#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "platform/headless/headless_control.h"

namespace testing_support {

// The headless platform, the display state and the core services (clock,
// input, random sequence) as a newly started process has them.
inline void freshProgramProcess() {
    platform::headless::reset();
    graphics::resetDisplayStateForTests();
    graphics::resetCoreServicesForTests();
}

// No window class, window, device context, palette or bitmap is left, and no
// main window.
inline void expectWindowReleased() {
    const platform::headless::LiveObjects live = platform::headless::liveObjects();
    EXPECT_EQ(live.classes, 0);
    EXPECT_EQ(live.windows, 0);
    EXPECT_EQ(live.contexts, 0);
    EXPECT_EQ(live.palettes, 0);
    EXPECT_EQ(live.bitmaps, 0);
    EXPECT_EQ(graphics::mainWindow, nullptr);
}

}  // namespace testing_support
