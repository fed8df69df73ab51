// A small program on the SDL backend for the real-window test: it shows a
// known pattern in a display window, reports the input and size changes that
// reach it on standard output, and exits with the quit message's code. F11 and
// Alt+Enter turn fullscreen on and off.
//
// Usage: window_probe TITLE [FRAMES]  (with FRAMES, it closes itself after that many frames)
// With PROBE_VIRTUAL_PAD set it attaches SDL's virtual pad and pushes it once
// the pad has arrived; the pad's messages and state are reported too.
#include <cstdio>
#include <cstdlib>

#include "graphics/canvas/canvas.h"
#include "graphics/core/input_queue.h"
#include "graphics/display/display_window.h"
#include "graphics/display/input_state.h"
#include "graphics/display/system_palette.h"
#include "platform/platform.h"
#include "probe_pattern.h"
#include "virtual_pad.h"

using namespace graphics;

namespace {

constexpr const char* className = "PROBE";

// Sets up class, window and picture, then loops until the quit message, whose code it returns.
int run(const char* title, long closeAfterFrames) {
    platform::WindowClass windowClass{className, windowProc, 0x100B, platform::arrowCursor()};
    if (!platform::registerClass(windowClass)) {
        platform::messageBox("Can't register class\n");
        return 0;
    }
    clearSystemPalette();
    ColourTriple colours[256];
    for (int i = 0; i < 256; ++i) {
        const probe::Rgb c = probe::colourOf(i);
        // The pattern's arithmetic wraps at 256, and the triple starts with blue. Entry 10 is red
        // 370 - 256 = 114, green 927 - 768 = 159, blue 631 - 512 = 119, stored as 119, 159, 114.
        colours[i] = ColourTriple{c.blue, c.green, c.red};
    }
    ErrorCode result = ErrorCode::Ok;
    mainWindow = new DisplayWindow(result, probe::width, probe::height, colours, className, title,
                                   platform::WindowStyle::Overlapped, 0, 0, probe::width, probe::height);
    // The constructor reports failure through result, not by a null pointer, so the object exists
    // either way and has to be deleted here.
    if (result != ErrorCode::Ok) {
        delete mainWindow;
        platform::unregisterClass(className);
        platform::messageBox("Can't create window");
        return 1;
    }
    DisplayWindow* window = mainWindow;
    window->fullscreenKeys = true;
    for (int y = 0; y < probe::height; ++y) {
        for (int x = 0; x < probe::width; ++x) {
            // Block (0, 0) gets 10 and the last pixel, (63, 47), gets 10 + 7 + 40 = 57, so the
            // picture uses entries 10 to 57.
            window->canvas->putPixelIndex(x, y, probe::valueAt(x, y));
        }
    }
    platform::showWindow(window->hwnd);
    // The pad is attached only when the variable is set. If attaching fails the probe carries on
    // without it.
    const bool virtualPad = std::getenv("PROBE_VIRTUAL_PAD") != nullptr && probe::attachVirtualPad();
    int padStep = 0;
    std::printf("shown\n");
    // Output to a pipe is buffered, so a reader waiting for this line would not see it without the
    // flush.
    std::fflush(stdout);

    // Starting from the present size keeps the first frame from reporting a change that did not
    // happen.
    int16_t reportedWidth = window->clientWidth;
    int16_t reportedHeight = window->clientHeight;
    long frames = 0;
    platform::Message message;
    // Each pass either handles one message or, when none is waiting, runs one frame. A frame
    // therefore sees the effect of the messages before it, and the count is of idle passes, not of
    // time.
    for (;;) {
        if (platform::peekMessage(message)) {
            // Leaves before dispatching, so message still holds the exit code that is returned
            // below.
            if (message.id == platform::MessageId::Quit) {
                break;
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
            // Runs after dispatchMessage, so that the state printed beside a message is the one
            // its handling left behind.
            switch (message.id) {
                case platform::MessageId::PadAdded:
                    std::printf("pad added %d\n", static_cast<int>(message.wParam));
                    break;
                case platform::MessageId::PadButtonDown:
                    std::printf(
                        "pad %d button %d down held %d\n", static_cast<int>(message.wParam),
                        static_cast<int>(message.lParam),
                        padButton(static_cast<int>(message.wParam), static_cast<platform::PadButton>(message.lParam)));
                    break;
                case platform::MessageId::PadAxisMoved:
                    std::printf("pad %d axis %d %d state %.2f\n", static_cast<int>(message.wParam),
                                static_cast<int>(platform::paramAxis(message.lParam)),
                                platform::paramAxisValue(message.lParam),
                                padAxis(static_cast<int>(message.wParam), platform::paramAxis(message.lParam)));
                    break;
                default: break;
            }
            // Key codes, and whether the key state followed them.
            if (message.id == platform::MessageId::KeyDown || message.id == platform::MessageId::KeyUp) {
                const auto code = static_cast<uint16_t>(message.wParam);
                std::printf("%s %d held %d\n", message.id == platform::MessageId::KeyDown ? "keydown" : "keyup", code,
                            isKeyDown(code) ? 1 : 0);
            }
            continue;
        }
        // One frame: report what arrived.
        ++frames;
        // The pad is pushed once, when the window's side knows of it. A push before that could go
        // unreported; padStep prevents a second one.
        if (virtualPad && padStep == 0 && padConnected(0)) {
            padStep = 1;
            probe::pushVirtualPad(true);
        }
        if (window->clientWidth != reportedWidth || window->clientHeight != reportedHeight) {
            reportedWidth = window->clientWidth;
            reportedHeight = window->clientHeight;
            std::printf("size %d %d\n", reportedWidth, reportedHeight);
            std::printf("picture %d %d %d %d\n", window->picture.left, window->picture.top, window->picture.right,
                        window->picture.bottom);
        }
        MouseEvent event;
        // Empties the queue in each frame. Moves are taken out too but not printed.
        while (popMouseEvent(event)) {
            if (event.kind != MouseEventKind::Move) {
                int16_t cx = 0, cy = 0;
                // The event is in window coordinates. The picture may be moved or scaled within
                // the window, so the matching canvas pixel is worked out and reported separately.
                window->toCanvasPoint(event.x, event.y, cx, cy);
                std::printf("mouse %d %d %d\n", static_cast<int>(event.kind), event.x, event.y);
                std::printf("canvas %d %d\n", cx, cy);
                if (event.kind == MouseEventKind::Wheel) std::printf("wheel %d\n", event.delta);
            }
        }
        // popKey answers 0 when no key is left, which ends the loop.
        for (uint16_t key = popKey(); key != 0; key = popKey()) {
            std::printf("key %d\n", key);
        }
        // Once per frame, so lines printed while messages were handled come out at the next idle
        // pass.
        std::fflush(stdout);
        // Equality makes this happen once, though further frames may run until Quit arrives. The
        // loop is not left here, so the shutdown takes the same path as a window closed by hand.
        if (closeAfterFrames > 0 && frames == closeAfterFrames) {
            platform::destroyWindow(window->hwnd);
        }
    }
    // The window goes before its class, which cannot be unregistered while a window uses it.
    delete window;
    platform::unregisterClass(className);
    std::printf("frames %ld\n", frames);
    return static_cast<int>(message.wParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe TITLE [FRAMES]\n");
        return 2;
    }
    // No FRAMES, or text that is not a number, gives 0, and the probe then runs until it is
    // closed.
    return run(argv[1], argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0);
}
