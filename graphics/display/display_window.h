// The program's window: an off-screen 8-bit bitmap shown through an identity
// palette, copied to the screen one to one or stretched, and the window
// messages that the library turns into painting, palette realisation, size
// changes and input.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/rect.h"
#include "platform/platform.h"

namespace graphics {

class Canvas;
class IdentityPalette;
class Stage;

/// How a fullscreen window shows a canvas smaller than the screen.
enum class ScreenFit : uint8_t {
    WholeScale,  ///< the largest whole scale that fits, centred on black
    Stretch,     ///< stretched over the whole screen
};

class DisplayWindow {
public:
    Stage* stage = nullptr;    // attached by the stage itself; not owned
    Canvas* canvas = nullptr;  // a Canvas8 over the bitmap's pixels; owned
    platform::Window* hwnd = nullptr;
    platform::DeviceContext* dc = nullptr;  // the off-screen context that holds the bitmap
    platform::Bitmap* bitmap = nullptr;
    platform::Bitmap* previousBitmap = nullptr;
    int16_t clientWidth = 0;
    int16_t clientHeight = 0;
    IdentityPalette* palette = nullptr;  // owned
    platform::DibInfo bitmapInfo;        // rows top to bottom; colours follow the palette
    // Where the canvas shows in the client area: all of it, except in a
    // fullscreen window at a whole scale, where black borders surround it.
    Rect picture;
    ScreenFit fullscreenFit = ScreenFit::WholeScale;
    // Alt+Enter and F11 turn fullscreen on and off; off unless the program sets it.
    bool fullscreenKeys = false;
    bool active = true;  // the window has the keyboard focus
    bool minimised = false;

    // Makes the off-screen bitmap of the bitmap size with the colours (a table
    // of 256), its canvas, and a hidden window of the registered class whose
    // client area has the client size. result: Ok, or the failure of the first
    // step that went wrong; the caller then destroys the half-made object.
    DisplayWindow(ErrorCode& result, int16_t bitmapWidth, int16_t bitmapHeight, const ColourTriple* colours,
                  const char* className, const char* title, uint32_t style, int x, int y, int16_t clientWidth,
                  int16_t clientHeight);
    // Releases what the constructor made; the window itself is the system's
    // to destroy, and has been by the time a program gets here.
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // Copies the palette's 256 entries into the bitmap's colour table.
    void refreshColourTable();
    // Reads the client size from the window and places the picture in it.
    void updateClientSize();
    // Fullscreen (borderless, covering the screen) or back to the window it
    // was; the canvas keeps its size. false when the system refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // A client point as the canvas pixel shown there (outside the picture: beyond its edges).
    void toCanvasPoint(int16_t x, int16_t y, int16_t& canvasX, int16_t& canvasY) const;
    // Copies the area (bitmap pixels; null for all) to its place in the
    // picture: one to one, or scaled when the picture is a whole multiple of
    // the bitmap in each direction; otherwise the whole bitmap is stretched
    // over the picture and the area is ignored. A copy of all of it also
    // paints the borders around the picture black.
    void copyToDevice(platform::DeviceContext* target, const Rect* area);
    // Whether copyToDevice copies only the area asked for.
    bool copiesAreas() const;
    intptr_t handleMessage(platform::Window* window, platform::MessageId message, uintptr_t wParam, intptr_t lParam);
};

// The window procedure every program registers for its class: Destroy posts
// the quit message with 0; everything else goes to mainWindow.
intptr_t windowProc(platform::Window* window, platform::MessageId message, uintptr_t wParam, intptr_t lParam);

// Hands every waiting message on to its window procedure (translated first);
// false at the quit message, whose exit code goes to exitCode.
bool dispatchWaitingMessages(int& exitCode);

// The program's own window, which windowProc forwards messages to; the
// program sets it. Cleared when that window object is destroyed.
extern DisplayWindow* mainWindow;
// The first window made successfully; the window colours are read through it.
// Cleared when that window object is destroyed.
extern DisplayWindow* primaryWindow;

// How a window tells its stage the new viewport when the client area changes
// size: the scene installs a function that calls setViewport with the
// rectangle, KeepMode and no redraw. Called only while a stage is attached.
using StageViewportHook = void (*)(Stage& stage, const Rect& viewport);
extern StageViewportHook stageViewportHook;

}  // namespace graphics
