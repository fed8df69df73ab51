// Rings of key codes and mouse events: empty when head equals tail, full one slot early.
#include "graphics/core/input_queue.h"

#include "graphics/core/service_reset.h"

namespace graphics {
namespace {

// Two fixed rings pass key codes and mouse events on in order of arrival. A push writes at the
// tail and then advances it; a pop reads at the head and then advances that. One slot stays
// unused, so equal indices can only mean an empty ring.
constexpr int16_t keySlots = 64;
constexpr int16_t mouseSlots = 32;

uint16_t keys[keySlots];
int16_t keyHead = 0;
int16_t keyTail = 0;

MouseEvent mouseEvents[mouseSlots];
int16_t mouseHead = 0;
int16_t mouseTail = 0;

// Wraps at the end of the ring: with 64 slots, 63 is followed by 0.
constexpr int16_t nextSlot(int16_t index, int16_t slots) { return static_cast<int16_t>((index + 1) % slots); }

}  // namespace

bool pushKey(uint16_t code) {
    if (nextSlot(keyTail, keySlots) == keyHead) {
        return false;
    }
    keys[keyTail] = code;
    keyTail = nextSlot(keyTail, keySlots);
    return true;
}

uint16_t popKey() {
    if (keyHead == keyTail) {
        return 0;
    }
    const uint16_t code = keys[keyHead];
    keyHead = nextSlot(keyHead, keySlots);
    return code;
}

ErrorCode pushMouseEvent(MouseEventKind kind, int16_t x, int16_t y, DisplayWindow* window, int32_t delta) {
    if (nextSlot(mouseTail, mouseSlots) == mouseHead) {
        return ErrorCode::LimitExceeded;
    }
    mouseEvents[mouseTail] = MouseEvent{kind, x, y, window, delta};
    mouseTail = nextSlot(mouseTail, mouseSlots);
    return ErrorCode::Ok;
}

bool popMouseEvent(MouseEvent& out) {
    if (mouseHead == mouseTail) {
        return false;
    }
    out = mouseEvents[mouseHead];
    mouseHead = nextSlot(mouseHead, mouseSlots);
    return true;
}

void resetInputQueuesForTests() {
    // Equal indices are enough to empty a ring; old contents stay in the slots until overwritten.
    keyHead = keyTail = 0;
    mouseHead = mouseTail = 0;
}

}  // namespace graphics
