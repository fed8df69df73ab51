// lumora's start-up, message loop and shut-down, in the order they run.
#include "programs/viewer/viewer.h"

#include <new>

#include "graphics/canvas/canvas.h"
#include "graphics/colour/quantiser.h"
#include "graphics/colour/system_palette.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/platform.h"
#include "programs/viewer/bounded_text.h"

namespace lumora {
namespace {

using graphics::ErrorCode;
using graphics::RasterInfo;

// Texts that stop the program are built in buffers of this size.
constexpr size_t textSize = 128;

// The colours a truecolour picture is reduced to: the entries of the window's
// palette that the program owns (the rest are the display's static colours).
constexpr int firstFreeEntry = 10;
constexpr int freeEntryCount = 236;

constexpr uint32_t classStyle = platform::ClassStyle::VerticalRedraw | platform::ClassStyle::HorizontalRedraw |
                                platform::ClassStyle::DoubleClicks | platform::ClassStyle::ByteAlignClient;

// The loaded picture, owned for the whole run and given back when it ends.
struct Picture {
    RasterInfo raster;
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() {
        RasterInfo::freePixels(raster.pixels);
        delete raster.palette;
    }
};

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

void showFileProblem(const char* commandLine, ErrorCode code) {
    char message[textSize];
    formatWithName(message, sizeof message, "Problem with file: %s (%s)", commandLine, graphics::errorMessage(code));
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
    if (picture.format == graphics::PixelFormat::Indexed8) {
        if (picture.palette == nullptr) {
            picture.palette = greyRamp();
            if (picture.palette == nullptr) return ErrorCode::OutOfMemory;
        }
        return ErrorCode::Ok;
    }
    RasterInfo indexed;
    const ErrorCode result = graphics::quantiseToIndexed8(picture, indexed, firstFreeEntry, freeEntryCount);
    if (result != ErrorCode::Ok) return result;
    RasterInfo::freePixels(picture.pixels);
    delete picture.palette;
    picture = indexed;
    return ErrorCode::Ok;
}

int runViewer(const char* commandLine) {
    if (commandLine == nullptr || commandLine[0] == '\0') {
        platform::messageBox("Must supply filename on command line!");
        return 0;
    }

    Picture picture;
    ErrorCode result = graphics::loadImageFile(commandLine, picture.raster);
    if (result == ErrorCode::Ok) result = makeShowable(picture.raster);
    if (result != ErrorCode::Ok) {
        showFileProblem(commandLine, result);
        return 0;
    }

    const platform::WindowClass windowClass{className, graphics::windowProc, classStyle, platform::arrowCursor()};
    if (!platform::registerClass(windowClass)) {
        platform::messageBox("Can't register class\n");
        return 0;
    }

    graphics::clearSystemPalette();

    char title[textSize];
    formatWithName(title, sizeof title, "File: %s", commandLine);

    const int16_t width = picture.raster.width;
    const int16_t height = picture.raster.height;
    ErrorCode windowResult = ErrorCode::OutOfMemory;
    graphics::mainWindow = new (std::nothrow) graphics::DisplayWindow(
        windowResult, width, height, picture.raster.palette->colours, className, title,
        platform::WindowStyle::Overlapped, platform::UseDefaultPosition, platform::UseDefaultPosition, width, height);
    if (graphics::mainWindow == nullptr || windowResult != ErrorCode::Ok) {
        delete graphics::mainWindow;
        graphics::mainWindow = nullptr;
        platform::unregisterClass(className);
        platform::messageBox("Can't create window");
        return 1;
    }

    graphics::mainWindow->canvas->drawImageClipped(picture.raster, 0, 0);
    platform::showWindow(graphics::mainWindow->hwnd);

    platform::Message message;
    while (platform::getMessage(message)) {
        platform::translateMessage(message);
        platform::dispatchMessage(message);
    }

    delete graphics::mainWindow;
    graphics::mainWindow = nullptr;
    platform::unregisterClass(className);
    return static_cast<int>(message.wParam);
}

}  // namespace lumora
