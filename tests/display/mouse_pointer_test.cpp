// Pointer operations reach the platform layer.
#include "graphics/display/mouse_pointer.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_control.h"

namespace graphics {
namespace {

// Hiding and showing move a counter instead of setting a flag: two hides take it from 0 to -2, and
// one show brings it back only to -1.
TEST(Cursor, PositionAndDisplayCount) {
    platform::headless::reset();
    platform::headless::setCursorPosition(123, -45);
    int16_t x = 0;
    int16_t y = 0;
    cursorPosition(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, -45);
    hideCursor();
    hideCursor();
    EXPECT_EQ(platform::headless::cursorDisplayCount(), -2);
    showCursor();
    EXPECT_EQ(platform::headless::cursorDisplayCount(), -1);
}

}  // namespace
}  // namespace graphics
