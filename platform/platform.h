// The window, palette, off-screen bitmap, input, sound and clock services that
// the graphics library needs, behind one interface; a backend is chosen at link
// time. The file services (files.h) are the operating system's, not a
// backend's: the library carries them, so pictures save without any backend.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace platform {

// Opaque handles; each backend defines what they hold.
struct Window;
struct DeviceContext;
struct LogicalPalette;
struct Bitmap;
struct Cursor;

// A rectangle in client or screen pixels; right and bottom are outside.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The messages a window procedure receives.
enum class MessageId : uint32_t {
    None = 0,
    Destroy,          // sent while the window is being destroyed
    Size,             // wParam: a SizeKind; lParam: client width in the low 16 bits, height in the high 16
    Paint,            // part of the client area needs drawing
    Close,            // the user asked to close the window
    Quit,             // ends the message loop; wParam is the exit code
    QueryNewPalette,  // the window gained the focus and may realise its palette
    PaletteChanged,   // the system palette changed; wParam is the window that changed it
    KeyDown,          // wParam: the virtual-key code (key_codes.h); lParam: keyParam
    Char,             // wParam: the character code
    MouseMove,        // mouse messages: lParam holds the client point (pointParam)
    LeftButtonDown,
    LeftButtonUp,
    LeftButtonDoubleClick,
    RightButtonDown,
    RightButtonUp,
    RightButtonDoubleClick,
    // Added after the first set; the values above keep their numbers.
    KeyUp,             // as KeyDown
    MiddleButtonDown,  // mouse messages: lParam holds the client point (pointParam)
    MiddleButtonUp,
    MiddleButtonDoubleClick,
    MouseWheel,     // wParam: the turn, signed, WheelNotch a notch, away from the user positive; lParam: pointParam
    Activate,       // wParam: 1 when the window gains the keyboard focus, 0 when it loses it
    PadAdded,       // wParam: the pad's number (0-3)
    PadRemoved,     // wParam: the pad's number
    PadButtonDown,  // wParam: the pad's number; lParam: the PadButton
    PadButtonUp,    // as PadButtonDown
    PadAxisMoved,   // wParam: the pad's number; lParam: padAxisParam (the PadAxis and its value)
};

// Size's wParam.
enum class SizeKind : uintptr_t {
    Restored = 0,   // a new size on screen (also the size a window starts with)
    Minimised = 1,  // hidden in the task bar; the client size is then 0 by 0
    Maximised = 2,
};

// KeyDown's and KeyUp's lParam: the character the key types when text input
// gives none (Escape's 27, Return's 13; 0 for most keys) in the low 16 bits,
// and KeyWasDown when the key was down already (an auto-repeat).
constexpr intptr_t KeyWasDown = intptr_t{1} << 30;
constexpr intptr_t keyParam(uint16_t character, bool wasDown) {
    return static_cast<intptr_t>(character) | (wasDown ? KeyWasDown : 0);
}
constexpr uint16_t keyCharacter(intptr_t lParam) { return static_cast<uint16_t>(lParam & 0xFFFF); }
constexpr bool keyRepeated(intptr_t lParam) { return (lParam & KeyWasDown) != 0; }

// One notch of a mouse wheel.
constexpr int WheelNotch = 120;

// The buttons of a game pad, named by their place on the pad.
enum class PadButton : uint8_t {
    South = 0,  // the lowest face button
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
};

// Sticks run from -32768 to 32767 (right and down positive); triggers from 0 to 32767.
enum class PadAxis : uint8_t { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
constexpr int MaxPads = 4;
constexpr intptr_t padAxisParam(PadAxis axis, int16_t value) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(value)) << 16) |
                                 static_cast<uint32_t>(axis));
}
constexpr PadAxis paramAxis(intptr_t lParam) { return static_cast<PadAxis>(lParam & 0xFF); }
constexpr int16_t paramAxisValue(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

// One queued message, as getMessage and peekMessage hand it out.
struct Message {
    Window* window = nullptr;
    MessageId id = MessageId::None;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The function of a window class that answers every message of its windows.
using WindowProc = intptr_t (*)(Window* window, MessageId message, uintptr_t wParam, intptr_t lParam);

// A client point packed as x in the low 16 bits and y in the high 16, both signed.
constexpr intptr_t pointParam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int16_t paramX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
constexpr int16_t paramY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }
inline uintptr_t windowParam(Window* window) { return reinterpret_cast<uintptr_t>(window); }

namespace ClassStyle {
constexpr uint32_t VerticalRedraw = 0x0001;    // a change of height repaints the whole client area
constexpr uint32_t HorizontalRedraw = 0x0002;  // a change of width repaints the whole client area
constexpr uint32_t DoubleClicks = 0x0008;      // second clicks arrive as double-click messages
constexpr uint32_t ByteAlignClient = 0x1000;
}  // namespace ClassStyle

namespace WindowStyle {
constexpr uint32_t Caption = 0x01;
constexpr uint32_t SizingFrame = 0x02;  // the user can resize the window
constexpr uint32_t SystemMenu = 0x04;
constexpr uint32_t MinimiseBox = 0x08;
constexpr uint32_t MaximiseBox = 0x10;
constexpr uint32_t Overlapped = Caption | SizingFrame | SystemMenu | MinimiseBox | MaximiseBox;
}  // namespace WindowStyle

// Lets the backend place the window.
constexpr int UseDefaultPosition = INT32_MIN;

// What registerClass needs: the class name, its procedure, style and cursor.
struct WindowClass {
    const char* name = nullptr;
    WindowProc procedure = nullptr;
    uint32_t style = 0;
    Cursor* cursor = nullptr;
};

// What beginPaint hands out and endPaint takes back.
struct PaintInfo {
    DeviceContext* dc = nullptr;
    Rect area;  // the part that needed drawing
};

// One colour of a logical palette, with its realisation flags.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

// Realising a palette gives such an entry a free system entry of its own
// instead of matching it to an existing colour.
constexpr uint8_t PaletteNoCollapse = 4;

// The 256 colours createPalette makes a palette from.
struct LogPalette {
    uint16_t version = 0x300;
    uint16_t count = 256;
    PaletteEntry entries[256];
};

// The description of an 8-bit device-independent bitmap. A negative height
// means the rows run top to bottom.
struct DibHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;  // 0: uncompressed, the only kind supported
    uint32_t coloursUsed = 0;
};

// One entry of a bitmap's colour table.
struct DibColour {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

// An 8-bit bitmap's description and its colour table.
struct DibInfo {
    DibHeader header;
    DibColour colours[256];
};

// Window classes. Unregistering fails while a window of the class exists.
bool registerClass(const WindowClass& windowClass);
bool unregisterClass(const char* name);

// Windows. adjustWindowRect turns a client rectangle into the rectangle of the
// whole window for the style; createWindow takes that outer size. The window
// starts hidden and sends no message while it is made.
bool adjustWindowRect(Rect& rect, uint32_t style);
Window* createWindow(const char* className, const char* title, uint32_t style, int x, int y, int width, int height);
void showWindow(Window* window);
// Sends Destroy to the window's procedure, then frees the window.
bool destroyWindow(Window* window);
bool getClientRect(Window* window, Rect& out);
// Marks an area (or the whole client area when null) for the next Paint.
bool invalidateRect(Window* window, const Rect* area, bool erase);

// The message loop. getMessage waits for a message and answers false for Quit;
// peekMessage takes a waiting message or answers false at once. Paint comes
// only when nothing else waits, as long as a shown window has an invalid area.
bool getMessage(Message& out);
bool peekMessage(Message& out);
// Waits until a message is waiting or timeoutMilliseconds have passed on
// tickCount, and answers whether one waits (getMessage then takes it at once).
// A timeout of 0 only looks.
bool waitMessage(uint32_t timeoutMilliseconds);
// A KeyDown that types a character posts the Char message for it.
bool translateMessage(const Message& message);
intptr_t dispatchMessage(const Message& message);
void postQuitMessage(int exitCode);
// Close destroys the window; Paint validates it; everything else gives 0.
intptr_t defaultWindowProc(Window* window, MessageId message, uintptr_t wParam, intptr_t lParam);

// Device contexts of windows. beginPaint validates the window; a null window
// in getDC stands for the whole screen.
DeviceContext* beginPaint(Window* window, PaintInfo& paint);
void endPaint(Window* window, const PaintInfo& paint);
DeviceContext* getDC(Window* window);
int releaseDC(Window* window, DeviceContext* dc);

// Logical palettes and the system palette. Entries 0-9 and 246-255 of the
// system palette are the display's static colours; realising a palette
// selected into a window or screen context places its entries in the free
// entries 10-245 and answers how many system entries changed.
LogicalPalette* createPalette(const LogPalette& log);
// Selects the palette as the foreground palette and answers the previous one.
LogicalPalette* selectPalette(DeviceContext* dc, LogicalPalette* palette);
int realizePalette(DeviceContext* dc);
// Fails while the palette is selected into a context.
bool deletePalette(LogicalPalette* palette);
int getSystemPaletteEntries(DeviceContext* dc, int first, int count, PaletteEntry* out);

// The off-screen side: a memory context holding one 8-bit bitmap at a time.
DeviceContext* createOffscreenContext();
bool deleteContext(DeviceContext* dc);
// Fills out with the format that copies fastest: 8 bits, rows top to bottom.
bool recommendDibFormat(DibHeader& out);
// Makes a bitmap of info's size and hands back its pixel memory in bits. The
// bitmap keeps reading info's colour table, so info must outlive it; copies
// always show the table's current colours.
Bitmap* createDibBitmap(DeviceContext* dc, const DibInfo& info, uint8_t** bits);
// Answers the bitmap that was selected before (a fresh context holds a stock one).
Bitmap* selectBitmap(DeviceContext* dc, Bitmap* bitmap);
// Fails while the bitmap is selected into a context.
bool deleteBitmap(Bitmap* bitmap);
// Copies an area of the source context's bitmap one to one.
bool copyArea(DeviceContext* target, int targetX, int targetY, int width, int height, DeviceContext* source,
              int sourceX, int sourceY);
// Scales an area of the source context's bitmap over the target area.
bool stretchArea(DeviceContext* target, int targetX, int targetY, int targetWidth, int targetHeight,
                 DeviceContext* source, int sourceX, int sourceY, int sourceWidth, int sourceHeight);

// A frame of copies to one window: the copies made between beginFrame and
// endFrame write the window's pixels at once but are shown together, in one
// update of the screen, when the frame ends. Outside a frame every copy is
// shown as it is made. Frames of one window do not nest; a second beginFrame
// before the end, or an endFrame without a beginning, changes nothing.
void beginFrame(Window* window);
void endFrame(Window* window);

// The pointer.
Cursor* arrowCursor();
bool cursorPosition(int& x, int& y);  // screen coordinates
// Raises (show) or lowers the display count and answers it; the cursor shows while it is 0 or more.
int showCursor(bool show);

// A message box with no owner, the default caption and an OK button.
void messageBox(const char* text);

// Milliseconds since some fixed moment, wrapping at 2^32.
uint32_t tickCount();

// Fullscreen: the window covers the whole screen it is on, without a frame,
// and its client size becomes the screen's (a Size message says so); false
// when the system refuses. Turning it off gives back the size and place the
// window had before.
bool setFullscreen(Window* window, bool fullscreen);
bool isFullscreen(Window* window);
// Paints an area of a window's client area in one colour (the borders
// around a picture shown at a whole scale).
bool fillArea(DeviceContext* dc, const Rect& area, PaletteEntry colour);

// The program's loop. turn runs once a frame until it answers false; a turn
// takes the waiting messages and draws one frame. On the desktop runLoop calls
// it in a plain loop, waiting after each turn for the display's next refresh
// when paced (the headless backend never waits), and returns after the last
// turn. Where the platform owns the loop (a web page), turn is called from the
// platform's frame callback and runLoop does not return: a program must not
// rely on code after it, and does its closing in its last turn. There,
// waitMessage and getMessage never block either: they answer what is waiting
// (getMessage, with nothing waiting, an empty message for no window).
using LoopTurn = bool (*)(void* context);
void runLoop(LoopTurn turn, void* context, bool paced);

// Sound output: one stream of interleaved stereo frames of signed 16-bit
// samples. The device calls fill from its own thread (on the headless backend,
// from tickCount's clock as it moves) for the next frameCount frames; fill
// must not block, allocate or call back into the platform.
using AudioFill = void (*)(void* context, int16_t* frames, uint32_t frameCount);
struct AudioFormat {
    uint32_t rate = 0;          // frames a second
    uint32_t bufferFrames = 0;  // frames the device asks for at a time
};
// Opens the one sound device at about the rate asked for and starts calling
// fill; false (and nothing opened) when there is no device. obtained says
// what the device took.
bool openAudio(uint32_t wantedRate, AudioFill fill, void* context, AudioFormat& obtained);
// Stops the calls (none runs once it returns) and closes the device.
void closeAudio();

}  // namespace platform
