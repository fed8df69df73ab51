// What a test does to the headless backend: drives its clock, injects input,
// makes operations fail, and reads back screens, copies, message boxes and sound.
//
// runLoop never waits and never moves the clock: a loop's turns follow each
// other at once, and a test paces them from the idle handler.
// Windows are in-memory screens of one 32-bit pixel (0x00RRGGBB) per client
// pixel. The clock is virtual: it stands still unless a test moves it, for
// example from the idle handler, which runs whenever the message loop finds no
// message, or a timed wait (waitMessage) that nothing ends early, which moves
// it on by exactly the time waited. A wait for a message that nothing can ever bring (empty queue, no
// idle handler or one that adds nothing) ends the loop with exit code -1.
// Windows with a caption have a frame of 4 pixels on each side and a title bar
// of 20 above the client area, so a window is larger than its client area.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/operation.h"
#include "platform/platform.h"

namespace platform::headless {

// Frees every window, context, palette, bitmap and class and forgets all
// recorded output: the state of a fresh process.
void reset();

// Sets or moves the virtual clock that tickCount reads.
void setTickCount(uint32_t milliseconds);
void advanceClock(uint32_t milliseconds);

// Runs each time a peek finds no message and whenever a wait would block.
void setIdleHandler(std::function<void()> handler);
// How many waits found nothing to wait for.
int starvedWaits();

// Input, queued as the real window system would queue it.
// A KeyDown of the virtual-key code (key_codes.h) that translates into the
// character, if not 0 (Escape's 27, Return's 13); repeated marks an auto-repeat.
void pressKey(Window* window, uint16_t code, uint16_t character = 0, bool repeated = false);
void releaseKey(Window* window, uint16_t code);          // its KeyUp
void typeText(Window* window, const std::string& text);  // Char messages, one per byte
void mouseMessage(Window* window, MessageId kind, int x, int y);
void turnWheel(Window* window, int delta, int x, int y);  // MouseWheel; WheelNotch a notch away from the user
void resizeClient(Window* window, int width, int height);
void minimise(Window* window);  // Size, Minimised, 0 by 0
void restore(Window* window);   // Size, Restored, back at the size before minimising
void requestClose(Window* window);
void giveFocus(Window* window);  // QueryNewPalette
// Activate; gaining the focus also lets the window realise its palette (QueryNewPalette).
void setFocus(Window* window, bool focused);
// Game pads, as the window system reports them to a window: pad is 0 to MaxPads - 1.
void connectPad(Window* window, int pad);
void disconnectPad(Window* window, int pad);
void pressPadButton(Window* window, int pad, PadButton button, bool down);
void movePadAxis(Window* window, int pad, PadAxis axis, int16_t value);
// The size of the screen a fullscreen window covers: 1024 by 768 unless set.
void setScreenSize(int width, int height);
void setCursorPosition(int x, int y);
int cursorDisplayCount();

// The next call of the operation fails; the ones after it work again.
void failNext(Operation operation);

// One copy of bitmap pixels to a window, as copyArea or stretchArea made it.
struct CopyRecord {
    Window* window = nullptr;
    bool stretched = false;
    Rect target;  // client pixels written
    Rect source;  // bitmap pixels read
};
// The copies since the last clear, oldest first. Only the latest ones are
// kept: once copiesKept have piled up, the older half of them is dropped.
constexpr size_t copiesKept = 4096;
const std::vector<CopyRecord>& copies();
void clearCopies();

// The texts of every message box shown, oldest first.
const std::vector<std::string>& messageBoxes();

// What a test can read about one window.
struct WindowInfo {
    std::string className;
    std::string title;
    uint32_t style = 0;
    uint32_t classStyle = 0;
    Cursor* cursor = nullptr;
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool shown = false;
    bool needsPaint = false;
};
// The live windows, oldest first; windowInfo fills out one's details (false for a dead one).
std::vector<Window*> windows();
bool windowInfo(Window* window, WindowInfo& out);

// 0x00RRGGBB at a client point, or 0 outside the client area.
uint32_t screenPixel(Window* window, int x, int y);
// Writes the client area as an RGB PNG file.
bool saveScreenshot(Window* window, const std::string& path);

const PaletteEntry* systemPalette();  // 256 entries

// The virtual sound device. openAudio takes the rate asked for (limited to
// 8000 to 192000) and buffers of audioBufferFrames; failNext(OpenAudio) makes
// the next open find no device. While it is open, every move of the clock
// renders exactly the frames its time is worth: after t milliseconds since
// the opening, t * rate / 1000 frames (rounded down) in all, in calls of at
// most one buffer, at most audioCatchUpMilliseconds of them in one move (a
// longer jump drops the rest, and what was recorded). A move backwards
// renders nothing and counts from there.
constexpr uint32_t audioBufferFrames = 512;
constexpr uint32_t audioCatchUpMilliseconds = 10000;
bool audioIsOpen();
AudioFormat audioFormat();  // zeros while closed
// Frames rendered since the device last opened.
uint64_t audioFramesRendered();
// The rendered frames, interleaved left and right, from frame number
// audioRecordingStart() on. Only the latest are kept: once audioFramesKept
// have piled up, the older half is dropped. Opening the device or
// clearAudioRecording starts a new recording.
constexpr size_t audioFramesKept = size_t{1} << 22;
const std::vector<int16_t>& audioRecording();
uint64_t audioRecordingStart();
void clearAudioRecording();

// How many objects of each kind exist: a leak check for tests.
struct LiveObjects {
    int classes = 0;
    int windows = 0;
    int contexts = 0;  // window, screen and off-screen
    int palettes = 0;
    int bitmaps = 0;
};
// The objects alive now.
LiveObjects liveObjects();

}  // namespace platform::headless
