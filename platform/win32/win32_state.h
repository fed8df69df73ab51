// The Win32 backend's objects: each platform handle wraps its GDI or USER
// handle, plus what the platform promises beyond the Win32 call.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

struct Window {
    HWND hwnd = nullptr;
    WindowProc procedure = nullptr;
    bool ready = false;  // created: messages go to the procedure from now on
    bool fullscreen = false;
    bool inFrame = false;  // between beginFrame and endFrame
    LONG_PTR windowedStyle = 0;
    WINDOWPLACEMENT windowedPlace{};
};

struct LogicalPalette {
    HPALETTE handle = nullptr;
    LogPalette log;
    bool stock = false;
    int selections = 0;
};

struct Bitmap {
    HBITMAP handle = nullptr;
    const DibInfo* info = nullptr;  // the colour table the caller keeps
    DibColour shown[256];           // the table the section holds now
    bool stock = false;
    DeviceContext* selectedInto = nullptr;
};

struct DeviceContext {
    enum class Kind { Screen, Window, Painting, Offscreen } kind = Kind::Screen;
    HDC hdc = nullptr;
    Window* window = nullptr;
    PAINTSTRUCT paint{};
    LogicalPalette* palette = nullptr;
    HPALETTE firstPalette = nullptr;
    Bitmap* bitmap = nullptr;
    Bitmap stockBitmap;  // what a fresh memory context holds
};

struct Cursor {
    HCURSOR handle = nullptr;
};

namespace win32 {

HINSTANCE instance();
// The platform window of a native one, or null for windows of others.
Window* windowOf(HWND hwnd);
// Turns a native window message into the platform's; false for messages the
// platform does not name.
bool translateNative(const MSG& native, MessageId& id, uintptr_t& wParam, intptr_t& lParam);
// The procedure every window class of the backend registers.
LRESULT CALLBACK trampoline(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The stock palette a fresh context holds.
LogicalPalette* stockPalette();
// Polls the pads and queues their messages for getMessage and peekMessage.
void pollPads();
bool takePadMessage(Message& out);
bool padMessageWaiting();

}  // namespace win32
}  // namespace platform
