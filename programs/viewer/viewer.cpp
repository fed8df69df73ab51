// lumora's start-up, message loop and shut-down, in the order they run.
#include "programs/viewer/viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "graphics/canvas/canvas.h"
#include "graphics/colour/colour_packing.h"
#include "graphics/colour/quantiser.h"
#include "graphics/colour/rgb555_widening.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/input_queue.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "graphics/display/system_palette.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/platform.h"
#include "programs/common/owned_picture.h"
#include "programs/common/program_window.h"
#include "programs/viewer/animation.h"
#include "programs/viewer/bounded_text.h"

namespace lumora {
namespace {

using graphics::ErrorCode;
using graphics::RasterInfo;

// Texts that stop the program are built in buffers of this size.
constexpr size_t textSize = 128;

// The entries of the window's palette that the program owns (the rest are the
// display's static colours): every picture is shown in these alone.
constexpr int firstFreeEntry = 10;
constexpr int freeEntryCount = 236;

graphics::Palette* greyRamp() {
    auto* palette = new (std::nothrow) graphics::Palette;
    if (palette == nullptr) return nullptr;
    graphics::ColourTriple greys[256];
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<uint8_t>(i);
        greys[i] = graphics::ColourTriple{level, level, level};
    }
    palette->setColours(greys, 0, 256);
    return palette;
}

// The picture's colours spelled out, as a new Bgr24 picture in out.
ErrorCode expandToBgr24(const RasterInfo& indexed, RasterInfo& out) {
    if (int64_t{3} * indexed.width > INT16_MAX) return ErrorCode::LimitExceeded;
    RasterInfo expanded(nullptr, graphics::PixelFormat::Bgr24, 0, indexed.width, indexed.height);
    if (expanded.pixels == nullptr) return ErrorCode::OutOfMemory;
    const graphics::ColourTriple* colours = indexed.palette->colours;
    for (int y = 0; y < indexed.height; ++y) {
        const uint8_t* source = indexed.pixels + y * indexed.pitch;
        uint8_t* target = expanded.pixels + y * expanded.pitch;
        for (int x = 0; x < indexed.width; ++x, target += 3) {
            const graphics::ColourTriple& c = colours[source[x]];
            target[0] = c.blue;
            target[1] = c.green;
            target[2] = c.red;
        }
    }
    out = expanded;
    return ErrorCode::Ok;
}

// Replaces the picture by the reduction of truecolour (the picture itself or
// its colours spelled out) to the program's entries.
ErrorCode replaceByReduction(RasterInfo& picture, const RasterInfo& truecolour) {
    RasterInfo indexed;
    const ErrorCode result = graphics::quantiseToIndexed8(truecolour, indexed, firstFreeEntry, freeEntryCount);
    if (result != ErrorCode::Ok) return result;
    releasePicture(picture);
    picture = indexed;
    return ErrorCode::Ok;
}

// What the window shows: a picture, or an animation played in a loop.
struct Showing {
    programs::OwnedPicture picture;
    Animation animation;
    bool animated = false;

    ErrorCode load(const char* name) {
        animated = isAnimationName(name);
        if (animated) return animation.load(name);
        const ErrorCode result = graphics::loadImageFile(name, picture.raster);
        return result == ErrorCode::Ok ? makeShowable(picture.raster) : result;
    }
    int16_t width() const { return animated ? animation.width() : picture.raster.width; }
    int16_t height() const { return animated ? animation.height() : picture.raster.height; }
    const graphics::ColourTriple* colours() const {
        return animated ? animation.colours() : picture.raster.palette->colours;
    }
};

// Escape and Q close the window as closing it by hand does.
void closeOnKeys(graphics::DisplayWindow& window, bool& closing) {
    for (uint16_t key = graphics::popKey(); key != 0; key = graphics::popKey()) {
        if (!closing && (key == 27 || key == 'q' || key == 'Q')) {
            closing = true;
            platform::destroyWindow(window.hwnd);
        }
    }
}

// A still picture: each turn waits for a message and hands on what waits,
// until the quit message.
struct StillLoop {
    graphics::DisplayWindow& window;
    int exitCode = 0;
    bool closing = false;

    static bool turn(void* context) {
        auto& self = *static_cast<StillLoop*>(context);
        platform::Message message;
        if (!platform::getMessage(message)) {
            self.exitCode = static_cast<int>(message.wParam);
            return false;
        }
        platform::translateMessage(message);
        platform::dispatchMessage(message);
        closeOnKeys(self.window, self.closing);
        return true;
    }
};

// An animation: each turn sleeps in the wait for a message until the next
// frame's time, then hands on a message or shows the frame that is due;
// waiting messages come before frames, so a closed window draws nothing more.
struct AnimationLoop {
    Animation& animation;
    graphics::DisplayWindow& window;
    uint32_t lastTick = platform::tickCount();
    int64_t elapsed = 0;
    int exitCode = 0;
    bool closing = false;

    static bool turn(void* context) {
        constexpr int64_t longestWait = int64_t{1} << 30;
        auto& self = *static_cast<AnimationLoop*>(context);
        const uint32_t now = platform::tickCount();
        self.elapsed += static_cast<uint32_t>(now - self.lastTick);
        self.lastTick = now;
        Animation& animation = self.animation;
        const int64_t due = animation.frameAt(self.elapsed);
        const int64_t wait = due != animation.shownFrame()
                                 ? 0
                                 : std::clamp<int64_t>(animation.frameStart(due + 1) - self.elapsed, 1, longestWait);
        if (platform::waitMessage(static_cast<uint32_t>(wait))) {
            platform::Message message;
            if (!platform::getMessage(message)) {
                self.exitCode = static_cast<int>(message.wParam);
                return false;
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
            closeOnKeys(self.window, self.closing);
        } else if (due != animation.shownFrame() && !self.closing) {
            animation.show(*self.window.canvas, due);
            platform::invalidateRect(self.window.hwnd, nullptr, false);
        }
        return true;
    }
};

// Takes and hands on the messages until the quit message, whose exit code it
// answers. The turns wait for messages themselves: the loop is not paced.
int runMessages(graphics::DisplayWindow& window) {
    StillLoop loop{window};
    platform::runLoop(&StillLoop::turn, &loop, false);
    return loop.exitCode;
}

// As runMessages, and between messages shows each frame when it is due.
int playAnimation(Animation& animation, graphics::DisplayWindow& window) {
    AnimationLoop loop{animation, window};
    platform::runLoop(&AnimationLoop::turn, &loop, false);
    return loop.exitCode;
}

void showFileProblem(const char* commandLine, ErrorCode code) {
    char message[textSize + 200];
    formatWithName(message, textSize, "Problem with file: %s (%s)", commandLine, graphics::errorMessage(code));
    // The reader's own words on what was wrong, on a line of their own.
    const char* reason = graphics::failureReason();
    if (reason[0] != '\0') {
        const size_t used = std::strlen(message);
        std::snprintf(message + used, sizeof message - used, "\n%s", reason);
    }
    platform::messageBox(message);
}

}  // namespace

std::string joinArguments(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

ErrorCode makeShowable(RasterInfo& picture) {
    if (picture.format == graphics::PixelFormat::Rgb555) {
        // Shown as other readers show it: white as white, not as 248, 248, 248.
        RasterInfo wide;
        ErrorCode result = graphics::widenRgb555Picture(picture, wide);
        if (result == ErrorCode::Ok) result = replaceByReduction(picture, wide);
        RasterInfo::freePixels(wide.pixels);
        return result;
    }
    if (picture.format != graphics::PixelFormat::Indexed8) return replaceByReduction(picture, picture);
    if (picture.palette == nullptr) {
        picture.palette = greyRamp();
        if (picture.palette == nullptr) return ErrorCode::OutOfMemory;
    }
    // Few enough indices are moved into the program's entries, every pixel
    // keeping its colour; more go the truecolour way, which still comes back
    // exact when the picture has few enough distinct colours.
    const ErrorCode packed = graphics::packIndexedColours(picture, firstFreeEntry, freeEntryCount);
    if (packed != ErrorCode::LimitExceeded) return packed;
    RasterInfo truecolour;
    ErrorCode result = expandToBgr24(picture, truecolour);
    if (result == ErrorCode::Ok) result = replaceByReduction(picture, truecolour);
    RasterInfo::freePixels(truecolour.pixels);
    return result;
}

int runViewer(const char* commandLine) {
    if (commandLine == nullptr || commandLine[0] == '\0') {
        platform::messageBox("Must supply filename on command line!");
        return 0;
    }

    Showing showing;
    const ErrorCode result = showing.load(commandLine);
    if (result != ErrorCode::Ok) {
        showFileProblem(commandLine, result);
        return 0;
    }

    if (!programs::registerProgramClass(className)) {
        platform::messageBox("Can't register class\n");
        return 0;
    }

    graphics::clearSystemPalette();

    char title[textSize];
    formatWithName(title, sizeof title, "File: %s", commandLine);

    const int16_t width = showing.width();
    const int16_t height = showing.height();
    if (programs::openMainWindow(className, title, width, height, showing.colours()) != ErrorCode::Ok) {
        platform::unregisterClass(className);
        platform::messageBox("Can't create window");
        return 1;
    }

    if (showing.animated) {
        showing.animation.show(*graphics::mainWindow->canvas, 0);
    } else {
        graphics::mainWindow->canvas->drawImageClipped(showing.picture.raster, 0, 0);
    }
    platform::showWindow(graphics::mainWindow->hwnd);

    const int exitCode = showing.animated && showing.animation.frameCount() > 1
                             ? playAnimation(showing.animation, *graphics::mainWindow)
                             : runMessages(*graphics::mainWindow);

    delete graphics::mainWindow;
    graphics::mainWindow = nullptr;
    platform::unregisterClass(className);
    return exitCode;
}

}  // namespace lumora
