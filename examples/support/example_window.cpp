// Window set-up and message loop shared by the scene examples.
#include "examples/support/example_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace examples {
namespace {

constexpr const char* className = "palette8 example";
constexpr uint16_t escapeKey = 27;

}  // namespace

ExampleWindow::~ExampleWindow() {
    delete stage;
    delete graphics::mainWindow;
    graphics::mainWindow = nullptr;
    if (classRegistered) platform::unregisterClass(className);
}

bool ExampleWindow::open(const char* title, int16_t width, int16_t height, const graphics::ColourTriple* colours,
                         graphics::DirtyMode mode) {
    const platform::WindowClass windowClass{className, graphics::windowProc, 0, platform::arrowCursor()};
    if (!platform::registerClass(windowClass)) {
        std::fprintf(stderr, "Can't register the window class\n");
        return false;
    }
    classRegistered = true;
    graphics::clearSystemPalette();

    graphics::ErrorCode result = graphics::ErrorCode::OutOfMemory;
    graphics::mainWindow = new (std::nothrow) graphics::DisplayWindow(
        result, width, height, colours, className, title, platform::WindowStyle::Overlapped,
        platform::UseDefaultPosition, platform::UseDefaultPosition, width, height);
    if (graphics::mainWindow == nullptr || result != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "Can't create window: %s\n", graphics::errorMessage(result));
        return false;
    }
    // The window's canvas has no palette of its own; giving it the colours on
    // screen lets the examples pick colours by value.
    graphics::mainWindow->palette->getEntries(palette.colours, 0, 256);
    palette.setColours(palette.colours, 0, 256);
    canvas = graphics::mainWindow->canvas;
    canvas->raster.palette = &palette;

    stage = new (std::nothrow) graphics::WindowStage(graphics::mainWindow, 0, 0, mode, 0);
    if (stage == nullptr) {
        std::fprintf(stderr, "Can't create the stage\n");
        return false;
    }
    platform::showWindow(graphics::mainWindow->hwnd);
    return true;
}

namespace {

// The state of run's loop between its turns.
struct RunLoop {
    int frames = 0;
    const std::function<void()>& everyFrame;
    int frame = 0;
    bool closing = false;
    int exitCode = 0;

    // The waiting messages, then one frame; false at the quit message.
    static bool turn(void* context) {
        auto& self = *static_cast<RunLoop*>(context);
        platform::Message message;
        while (platform::peekMessage(message)) {
            if (message.id == platform::MessageId::Quit) {
                self.exitCode = static_cast<int>(message.wParam);
                return false;
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
        graphics::updateAllStages();
        if (self.everyFrame) self.everyFrame();
        ++self.frame;
        // Destroying the window posts the quit message, which ends the loop.
        const bool escape = graphics::popKey() == escapeKey;
        if (!self.closing && (escape || (self.frames > 0 && self.frame >= self.frames))) {
            self.closing = true;
            platform::destroyWindow(graphics::mainWindow->hwnd);
        }
        return true;
    }
};

}  // namespace

int ExampleWindow::run(int frames, const std::function<void()>& everyFrame) {
    RunLoop loop{frames, everyFrame};
    platform::runLoop(&RunLoop::turn, &loop, true);
    return loop.exitCode;
}

graphics::ErrorCode ExampleWindow::save(const char* name) { return graphics::saveImageFile(name, canvas->raster); }

int framesArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) return std::atoi(argv[i + 1]);
    }
    return 0;
}

}  // namespace examples
