// The headless backend's own state beside the shared window system.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/common/window_system.h"
#include "platform/headless/headless_control.h"

namespace platform {

struct NativeWindow {
    std::vector<uint32_t> screen;
    int width = 0;
    int height = 0;
    int restoredWidth = 0;  // the size before minimising
    int restoredHeight = 0;
};

namespace headless {

struct HeadlessState {
    uint32_t ticks = 0;
    std::function<void()> idle;
    bool inIdle = false;
    int starved = 0;
    std::multiset<Operation> failures;
    std::vector<CopyRecord> copies;
    std::vector<std::string> messageBoxes;
    int cursorX = 0;
    int cursorY = 0;
    int cursorCount = 0;
    int screenWidth = 1024;
    int screenHeight = 768;
};

HeadlessState& headlessState();

}  // namespace headless
}  // namespace platform
