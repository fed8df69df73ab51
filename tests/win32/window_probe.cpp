// A window on the Win32 backend for the real-window test: shows a known
// pattern through an 8-bit DIB section, logs every message the test provokes
// and answers keys: P swaps in a second colour table, M opens a message box, F goes
// fullscreen (the copy then stretches) and W back, Escape quits.
#include <cstdio>
#include <cstring>

#include "platform/key_codes.h"
#include "platform/platform.h"
#include "tests/win32/probe_pattern.h"

namespace {

using namespace platform;

// Opened by main before the window exists, since the procedure writes to it from the first message
// it handles.
std::FILE* logFile = nullptr;
// The colour table in here is read at each copy, not just when the bitmap is made, so it must live
// as long as the bitmap.
DibInfo info;
uint8_t* bits = nullptr;
DeviceContext* offscreen = nullptr;
bool swapped = false;

// Surplus arguments to fprintf are ignored, so formats with no number or just one work as well.
// Each line is flushed so that a test can follow the log while the probe runs.
void note(const char* format, int a = 0, int b = 0) {
    std::fprintf(logFile, format, a, b);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

// Turns the pattern's red, green, blue into the table's blue, green, red: unswapped entry 1 is 1,
// 254, 3 and is stored as 3, 254, 1.
void setColours() {
    for (int i = 0; i < 256; ++i) {
        const probe::Colour c = probe::colour(i, swapped);
        info.colours[i] = DibColour{c.blue, c.green, c.red, 0};
    }
}

void paint(Window* window) {
    PaintInfo paint;
    // beginPaint also marks the area as drawn; without it Windows would keep asking for a Paint.
    // It must be matched by endPaint on both paths.
    DeviceContext* dc = beginPaint(window, paint);
    Rect client;
    getClientRect(window, client);
    if (client.right == probe::width && client.bottom == probe::height) {
        copyArea(dc, 0, 0, probe::width, probe::height, offscreen, 0, 0);
    } else {
        // Fills the client area without keeping the proportions: at 1920 by 1080 the scale is 8
        // across and 6.75 down.
        stretchArea(dc, 0, 0, client.right, client.bottom, offscreen, 0, 0, probe::width, probe::height);
    }
    endPaint(window, paint);
}

intptr_t procedure(Window* window, MessageId message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case MessageId::Paint: paint(window); return 0;
        case MessageId::Size:
            note("size %d %d", lParam & 0xFFFF, (lParam >> 16) & 0xFFFF);
            // A new size changes the scale of the whole picture, so all of it is redrawn. Erasing
            // first is not needed, as paint covers the whole client area.
            invalidateRect(window, nullptr, false);
            return 0;
        case MessageId::KeyDown:
            note("key %d %d", static_cast<int>(wParam), keyCharacter(lParam));
            if (wParam == Key::Escape) postQuitMessage(0);
            if (wParam == 'P') {
                // Must be set before setColours, which reads it. Nothing sets it back, so a second
                // P leaves the colours as they are.
                swapped = true;
                setColours();
                invalidateRect(window, nullptr, false);
                note("palette");
            }
            if (wParam == 'M') {
                // Written before the call, because the line after it has to wait until the box is
                // answered.
                note("box open");
                messageBox("The probe's message");
                note("box closed");
            }
            if (wParam == 'F') note("fullscreen %d", setFullscreen(window, true) ? 1 : 0);
            // Logs 1 only when the call succeeded and the window also reports that it is no longer
            // fullscreen.
            if (wParam == 'W') note("windowed %d", setFullscreen(window, false) && !isFullscreen(window) ? 1 : 0);
            return 0;
        case MessageId::KeyUp: note("keyup %d", static_cast<int>(wParam)); return 0;
        case MessageId::Char: note("char %d", static_cast<int>(wParam)); return 0;
        case MessageId::LeftButtonDown: note("click %d %d", paramX(lParam), paramY(lParam)); return 0;
        case MessageId::RightButtonDown: note("right %d %d", paramX(lParam), paramY(lParam)); return 0;
        case MessageId::MiddleButtonDown: note("middle %d %d", paramX(lParam), paramY(lParam)); return 0;
        case MessageId::MouseWheel:
            note("wheel %d at %d", static_cast<int>(static_cast<intptr_t>(wParam)), paramX(lParam));
            return 0;
        // Closing the window goes through the default handling, which destroys it; this then ends
        // main's loop. Escape ends the loop directly.
        case MessageId::Destroy: postQuitMessage(0); return 0;
        default: return defaultWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The exit code tells which step failed: 2 the log file, 3 the class, 4 the window, 5 the
    // bitmap.
    if (argc < 2) return 2;
    logFile = std::fopen(argv[1], "wb");
    if (logFile == nullptr) return 2;
    WindowClass windowClass;
    windowClass.name = "palette8 probe";
    windowClass.procedure = procedure;
    windowClass.cursor = arrowCursor();
    if (!registerClass(windowClass)) return 3;
    Rect outer{0, 0, probe::width, probe::height};
    adjustWindowRect(outer, WindowStyle::Overlapped);
    Window* window = createWindow("palette8 probe", "palette8 probe", WindowStyle::Overlapped, 0, 0,
                                  outer.right - outer.left, outer.bottom - outer.top);
    if (window == nullptr) return 4;

    recommendDibFormat(info.header);
    info.header.width = probe::width;
    // Negative for top-down rows, so that y * width + x addresses the pixel as counted from the
    // top.
    info.header.height = -probe::height;
    setColours();
    offscreen = createOffscreenContext();
    Bitmap* bitmap = createDibBitmap(offscreen, info, &bits);
    if (bitmap == nullptr) return 5;
    Bitmap* stock = selectBitmap(offscreen, bitmap);
    for (int y = 0; y < probe::height; ++y) {
        // 240 is a multiple of four, so rows have no padding. Pixel (1, 2) gets 7 + 26 = 33 at
        // offset 481.
        for (int x = 0; x < probe::width; ++x) bits[y * probe::width + x] = probe::index(x, y);
    }
    // Shown only now, because the first Paint copies from the offscreen context and needs the
    // finished picture.
    showWindow(window);
    Rect client;
    getClientRect(window, client);
    note("ready %d %d", client.right, client.bottom);

    Message message;
    while (getMessage(message)) {
        translateMessage(message);
        dispatchMessage(message);
    }
    // The bitmap has to leave the context before it can be deleted.
    selectBitmap(offscreen, stock);
    deleteBitmap(bitmap);
    deleteContext(offscreen);
    note("quit");
    std::fclose(logFile);
    return static_cast<int>(message.wParam);
}
