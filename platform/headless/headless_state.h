// The headless backend's own state beside the shared window system.
#pragma once

#include <cstdint>
#include <cstdio>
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
};

HeadlessState& headlessState();

// Writes 0xRRGGBB pixels, width by height, as an 8-bit RGB PNG to file; by
// libpng, or on Windows by the imaging component.
bool writeScreenshotPng(std::FILE* file, const uint32_t* screen, int width, int height);

}  // namespace headless
}  // namespace platform
