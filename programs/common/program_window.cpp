// The programs' window class, main window and message taking.
#include "programs/common/program_window.h"

#include <new>

#include "graphics/display/display_window.h"

namespace programs {
namespace {

constexpr uint32_t classStyle = platform::ClassStyle::VerticalRedraw | platform::ClassStyle::HorizontalRedraw |
                                platform::ClassStyle::DoubleClicks | platform::ClassStyle::ByteAlignClient;

}  // namespace

// Must succeed before openMainWindow is called with the same className, since a window can only be
// made from a registered class.
bool registerProgramClass(const char* className) {
    const platform::WindowClass windowClass{className, graphics::windowProc, classStyle, platform::arrowCursor()};
    return platform::registerClass(windowClass);
}

graphics::ErrorCode openMainWindow(const char* className, const char* title, int16_t width, int16_t height,
                                   const graphics::ColourTriple* colours) {
    // Stays OutOfMemory when the allocation yields null, as the constructor, which reports through
    // result, then never runs.
    graphics::ErrorCode result = graphics::ErrorCode::OutOfMemory;
    graphics::mainWindow = new (std::nothrow)
        graphics::DisplayWindow(result, width, height, colours, className, title, platform::WindowStyle::Overlapped,
                                platform::UseDefaultPosition, platform::UseDefaultPosition, width, height);
    if (graphics::mainWindow != nullptr && result == graphics::ErrorCode::Ok) {
        graphics::mainWindow->fullscreenKeys = true;
        return graphics::ErrorCode::Ok;
    }
    // Reached with a null pointer, which delete ignores, or with a window whose constructor
    // reported an error. Clearing the global keeps a caller's own clean-up, such as blokspin's,
    // from deleting it twice.
    delete graphics::mainWindow;
    graphics::mainWindow = nullptr;
    return result;
}

}  // namespace programs
