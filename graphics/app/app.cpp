// The App's window, its showing of the canvas and its frame loop.
#include "graphics/app/app.h"

#include <new>

#include "graphics/display/identity_palette.h"
#include "graphics/display/system_palette.h"
#include "graphics/scene/stage.h"

namespace graphics {
namespace {

constexpr const char* className = "palette8 app";
constexpr int firstOwnEntry = 10;
constexpr int lastOwnEntry = 245;

// The colours of an App given none: a 6 x 6 x 6 cube, then 20 greys.
void defaultColours(ColourTriple (&colours)[256]) {
    int entry = firstOwnEntry;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                colours[entry++] = ColourTriple{uint8_t(b * 51), uint8_t(g * 51), uint8_t(r * 51)};
            }
        }
    }
    for (int i = 0; entry <= lastOwnEntry; ++i, ++entry) {
        const auto grey = static_cast<uint8_t>(i * 255 / 19);
        colours[entry] = ColourTriple{grey, grey, grey};
    }
}

}  // namespace

App::App(int16_t width, int16_t height, const char* title, const ColourTriple* colours) {
    ColourTriple chosen[256] = {};
    if (colours == nullptr) {
        defaultColours(chosen);
        colours = chosen;
    }
    const platform::WindowClass windowClass{className, windowProc, 0, platform::arrowCursor()};
    if (!platform::registerClass(windowClass)) {
        result_ = ErrorCode::InvalidMode;
        return;
    }
    classRegistered_ = true;
    clearSystemPalette();
    window_ = new (std::nothrow) DisplayWindow(
        result_, width, height, colours, className, title != nullptr ? title : "", platform::WindowStyle::Overlapped,
        platform::UseDefaultPosition, platform::UseDefaultPosition, width, height);
    if (window_ == nullptr || result_ != ErrorCode::Ok) {
        if (window_ == nullptr) result_ = ErrorCode::OutOfMemory;
        if (window_ != nullptr && window_->hwnd != nullptr) platform::destroyWindow(window_->hwnd);
        delete window_;
        window_ = nullptr;
        return;
    }
    mainWindow = window_;
    window_->fullscreenKeys = true;
    // The canvas gets the colours on screen, so that saving it or looking up
    // a colour by value finds them.
    window_->palette->getEntries(palette_.colours, 0, 256);
    palette_.setColours(palette_.colours, 0, 256);
    window_->canvas->raster.palette = &palette_;
    platform::showWindow(window_->hwnd);
    open_ = true;
    lastTick_ = platform::tickCount();
}

App::~App() {
    if (open_) {
        // The quit message the closing posts is taken here, so that it cannot
        // end whatever loop the program runs next.
        close();
        while (turn()) {
        }
    }
    delete stage_;
    if (mainWindow == window_) mainWindow = nullptr;
    delete window_;
    if (classRegistered_) platform::unregisterClass(className);
}

uint8_t App::colour(uint8_t red, uint8_t green, uint8_t blue) const {
    return palette_.nearestColour(ColourTriple{blue, green, red}, firstOwnEntry, lastOwnEntry);
}

WindowStage& App::stage() {
    if (stage_ == nullptr) stage_ = new WindowStage(window_, 0, 0, DirtyMode::MergeUnion, 0);
    return *stage_;
}

bool App::setFullscreen(bool fullscreen) { return open_ && window_->setFullscreen(fullscreen); }

void App::close() {
    if (!open_ || closing_) return;
    closing_ = true;
    // Destroying the window posts the quit message that ends the loop.
    platform::destroyWindow(window_->hwnd);
}

void App::present() {
    // A stage on the window, the App's or the program's own, draws and copies
    // what changed; without one the whole canvas is shown.
    if (window_->stage != nullptr) {
        updateAllStages();
        return;
    }
    platform::beginFrame(window_->hwnd);
    platform::DeviceContext* dc = platform::getDC(window_->hwnd);
    window_->copyToDevice(dc, nullptr);
    platform::releaseDC(window_->hwnd, dc);
    platform::endFrame(window_->hwnd);
}

bool App::turn() {
    if (!open_) return false;
    if (frameCount_ > 0 && !closing_) present();
    if (!dispatchWaitingMessages(exitCode_)) {
        open_ = false;
        return false;
    }
    if (escapeQuits && isKeyDown(platform::Key::Escape)) close();
    const uint32_t now = platform::tickCount();
    frameMilliseconds_ = frameCount_ > 0 ? now - lastTick_ : 0;
    lastTick_ = now;
    ++frameCount_;
    return true;
}

// A turn of runLoop that answers true once and false the next time: runLoop
// then waits for one refresh between the two.
bool App::waitOnce(void* context) {
    bool& waited = *static_cast<bool*>(context);
    if (waited) return false;
    waited = true;
    return true;
}

bool App::frame() {
    if (!open_) return false;
    if (frameCount_ > 0) {
        bool waited = false;
        platform::runLoop(&App::waitOnce, &waited, true);
    }
    return turn();
}

}  // namespace graphics
