// The process-wide keyboard and mouse queues that the window fills and the main loops empty.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"

namespace graphics {

class DisplayWindow;

// kind: 1 move, 2 left down, 3 left up, 4 left double click, 5 right down,
// 6 right up, 7 right double click. x and y are client coordinates of window.
struct MouseEvent {
    int32_t kind = 0;
    int16_t x = 0;
    int16_t y = 0;
    DisplayWindow* window = nullptr;
};

// The keyboard ring holds at most 63 codes; a full ring drops the new code and answers false.
bool pushKey(uint16_t code);
// The oldest code, or 0 when the queue is empty.
uint16_t popKey();

// The mouse ring holds at most 31 events; a full ring drops the new one and answers LimitExceeded.
ErrorCode pushMouseEvent(int32_t kind, int16_t x, int16_t y, DisplayWindow* window);
// Moves the oldest event into out; answers false and leaves out alone when there is none.
bool popMouseEvent(MouseEvent& out);

}  // namespace graphics
