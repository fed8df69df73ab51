// What both backends share: windows, messages, contexts, palettes and bitmaps
// kept in memory, and the small set of hooks each backend implements.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/operation.h"
#include "platform/platform.h"

namespace platform {

struct NativeWindow;  // the backend's part of a window

struct Window {
    std::string className;
    WindowProc procedure = nullptr;
    uint32_t classStyle = 0;
    Cursor* cursor = nullptr;
    std::string title;
    uint32_t style = 0;
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool shown = false;
    bool invalid = false;
    Rect invalidArea;
    NativeWindow* native = nullptr;
    bool inFrame = false;  // between beginFrame and endFrame
    SizeKind sizeKind = SizeKind::Restored;
    bool fullscreen = false;
    Rect windowedArea;  // client area on screen before going fullscreen
    // The bitmap colours in the window's pixel format, for the colour table
    // and the pixels they were made for; a copy remakes them when either changed.
    struct NativeColours {
        bool valid = false;
        DibColour source[256];
        const uint8_t* pixels = nullptr;
        uint32_t colours[256];
    } nativeColours;
};

struct LogicalPalette {
    LogPalette log;
    bool stock = false;
    int selections = 0;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool topDown = true;
    std::unique_ptr<uint8_t[]> bits;
    const DibInfo* info = nullptr;
    bool stock = false;
    DeviceContext* selectedInto = nullptr;
};

struct DeviceContext {
    enum class Kind { Screen, Window, Offscreen } kind = Kind::Screen;
    Window* window = nullptr;
    LogicalPalette* palette = nullptr;
    Bitmap* bitmap = nullptr;
    std::unique_ptr<Bitmap> stockBitmap;
};

struct Cursor {
    int shape = 0;  // 0: the arrow
};

// 32-bit pixels (in the backend's own channel order) of a window's client area.
struct Frame {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row
};

// One copy from an off-screen bitmap to a window, as the backend presents it.
struct CopyNote {
    Window* window = nullptr;
    bool stretched = false;
    Rect target;          // client pixels written, clipped to the client area
    Rect source;          // bitmap pixels read
    bool filled = false;  // fillArea painted target in one colour; nothing was read
};

namespace detail {

struct ClassRecord {
    std::string name;
    WindowProc procedure = nullptr;
    uint32_t style = 0;
    Cursor* cursor = nullptr;
};

struct State {
    std::vector<ClassRecord> classes;
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<DeviceContext>> contexts;
    std::vector<std::unique_ptr<LogicalPalette>> palettes;
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
    std::deque<Message> queue;
    bool quitPosted = false;
    int quitCode = 0;
    PaletteEntry system[256];
    LogicalPalette defaultPalette;
    // Only realisations change the system palette and logical palettes never
    // change once made, so realising the palette realised last changes nothing.
    const LogicalPalette* lastRealised = nullptr;
};

State& state();
// Back to the state of a fresh process: every object freed, no window, no class.
void resetState();

bool windowAlive(const Window* window);
bool contextValid(const DeviceContext* dc);
void postMessage(Window* window, MessageId id, uintptr_t wParam, intptr_t lParam);
// Called by a backend when a window's client area got a new size or kind
// (minimised: 0 by 0).
void clientResized(Window* window, int width, int height, SizeKind kind = SizeKind::Restored);
// The window pad messages go to: the newest shown window, or null.
Window* inputWindow();

// Hooks that each backend implements.
bool failureInjected(Operation operation);
NativeWindow* nativeCreate(Window& window);  // client size already in window
void nativeDestroy(NativeWindow* native);
void nativeShow(NativeWindow* native);
bool nativeFrame(NativeWindow* native, Frame& out);
uint32_t nativeColour(NativeWindow* native, uint8_t red, uint8_t green, uint8_t blue);
// Shows a copy just made, or, inside a frame (note.window->inFrame), keeps
// its area for nativeEndFrame, which shows every kept area at once.
void nativePresent(NativeWindow* native, const CopyNote& note);
void nativeEndFrame(NativeWindow* native);
// The window frame around a client area of the style: how far it reaches out on each side.
Rect nativeFrameInsets(uint32_t style);
// Turns waiting native events into posted messages; waits for one up to
// waitMilliseconds (negative: as long as it takes). Answers false when nothing
// can ever arrive (the wait would never end).
bool nativePump(int waitMilliseconds);
// Turns native events into posted messages as they come, until a message waits
// (messageWaiting) or the milliseconds have passed on the backend's clock.
void nativeWaitFor(uint32_t milliseconds);
// Whether getMessage would find a message at once.
bool messageWaiting();

}  // namespace detail
}  // namespace platform
