// The process-wide keyboard and mouse queues that the window fills and the main loops empty.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"

namespace graphics {

class DisplayWindow;

// What a mouse event reports; the numbers are those of the first set of kinds.
enum class MouseEventKind : int32_t {
    None = 0,
    Move = 1,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    MiddleDown,
    MiddleUp,
    MiddleDoubleClick,
    Wheel,  // delta: the turn, WheelNotch (120) a notch, away from the user positive
};

// x and y are client coordinates of window.
struct MouseEvent {
    MouseEventKind kind = MouseEventKind::None;
    int16_t x = 0;
    int16_t y = 0;
    DisplayWindow* window = nullptr;
    int32_t delta = 0;
};

// The keyboard ring holds at most 63 codes; a full ring drops the new code and answers false.
bool pushKey(uint16_t code);
// The oldest code, or 0 when the queue is empty.
uint16_t popKey();

// The mouse ring holds at most 31 events; a full ring drops the new one and answers LimitExceeded.
ErrorCode pushMouseEvent(MouseEventKind kind, int16_t x, int16_t y, DisplayWindow* window, int32_t delta = 0);
// Moves the oldest event into out; answers false and leaves out alone when there is none.
bool popMouseEvent(MouseEvent& out);

}  // namespace graphics
