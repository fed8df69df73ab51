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
    int restoredWidth = 0;  // the size before minimising
    int restoredHeight = 0;
};

namespace headless {

// The virtual sound device: it renders the frames that the clock's time since
// it opened is worth, whenever the clock moves.
struct AudioDevice {
    bool open = false;
    AudioFill fill = nullptr;
    void* context = nullptr;
    AudioFormat format;
    uint32_t movedAt = 0;         // tickCount when the device last caught up
    uint64_t milliseconds = 0;    // of clock time since it opened
    uint64_t rendered = 0;        // frames rendered since it opened
    uint64_t recordingStart = 0;  // number of the first frame in recording
    std::vector<int16_t> recording;
    std::vector<int16_t> scratch;  // one buffer of frames
};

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
    AudioDevice audio;
};

HeadlessState& headlessState();
// Lets the sound device catch up with the clock; every move of it calls this.
void clockMoved();

// Writes 0xRRGGBB pixels, width by height, as an 8-bit RGB PNG to file; by
// libpng, or on Windows by the imaging component.
bool writeScreenshotPng(std::FILE* file, const uint32_t* screen, int width, int height);

}  // namespace headless
}  // namespace platform
