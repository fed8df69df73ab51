// The keyboard and mouse rings: capacity one below their size, order kept across the wrap.
#include "graphics/core/input_queue.h"

#include <gtest/gtest.h>

#include "graphics/core/service_reset.h"

namespace graphics {
namespace {

// Fills, drains and refills the keyboard and mouse rings through their push and pop calls. The
// rings live outside the test object, so the fixture resets them before a test body runs and both
// tests can count on starting empty. Both follow one plan: push up to the limit, have the next
// push refused, free one slot with a pop, then drain and compare the order.
class InputQueueTest : public ::testing::Test {
protected:
    void SetUp() override { resetInputQueuesForTests(); }
};

TEST_F(InputQueueTest, KeyboardRingFullEmptyAndWrap) {
    EXPECT_EQ(popKey(), 0) << "an empty queue answers 0";
    // Codes start at 1 because popKey answers 0 for an empty queue, so a stored 0 could not be
    // told apart from that.
    for (uint16_t code = 1; code <= 63; ++code) {
        ASSERT_TRUE(pushKey(code)) << "code " << code;
    }
    EXPECT_FALSE(pushKey(64)) << "the 64th code finds the queue full";
    EXPECT_EQ(popKey(), 1);
    EXPECT_TRUE(pushKey(100)) << "one pop makes room for one code";
    EXPECT_FALSE(pushKey(101));
    // Drain: 2..63 then 100, which sits in the slot after the wrap.
    for (uint16_t code = 2; code <= 63; ++code) {
        ASSERT_EQ(popKey(), code);
    }
    EXPECT_EQ(popKey(), 100);
    EXPECT_EQ(popKey(), 0);
    // A second lap through the wrapped indexes keeps the order.
    for (uint16_t code = 200; code < 263; ++code) {
        ASSERT_TRUE(pushKey(code));
    }
    for (uint16_t code = 200; code < 263; ++code) {
        ASSERT_EQ(popKey(), code);
    }
    EXPECT_EQ(popKey(), 0);
}

TEST_F(InputQueueTest, MouseRingFullEmptyAndWrap) {
    // The pointer is stored and compared here and is not followed, so a made-up address will do.
    auto* window = reinterpret_cast<DisplayWindow*>(0x1000);
    MouseEvent out{static_cast<MouseEventKind>(99), 98, 97, nullptr};
    EXPECT_FALSE(popMouseEvent(out));
    EXPECT_EQ(static_cast<int32_t>(out.kind), 99) << "an empty queue leaves out alone";
    EXPECT_EQ(out.x, 98);

    for (int i = 0; i < 31; ++i) {
        // Kinds cycle through 1 to 7, so event 6 has kind 7 and event 7 has kind 1 again. With y
        // set to minus x, swapped coordinates would show in the drain below.
        ASSERT_EQ(pushMouseEvent(static_cast<MouseEventKind>(1 + i % 7), static_cast<int16_t>(i),
                                 static_cast<int16_t>(-i), window),
                  ErrorCode::Ok)
            << "event " << i;
    }
    EXPECT_EQ(pushMouseEvent(MouseEventKind::LeftDown, 0, 0, window), ErrorCode::LimitExceeded)
        << "the 32nd event is refused";
    ASSERT_TRUE(popMouseEvent(out));
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(pushMouseEvent(MouseEventKind::RightDoubleClick, 500, -500, nullptr), ErrorCode::Ok);
    // Starts at 1 because event 0 was popped to make room.
    for (int i = 1; i < 31; ++i) {
        ASSERT_TRUE(popMouseEvent(out));
        EXPECT_EQ(static_cast<int32_t>(out.kind), 1 + i % 7);
        EXPECT_EQ(out.x, i);
        EXPECT_EQ(out.y, -i);
        EXPECT_EQ(out.window, window);
    }
    ASSERT_TRUE(popMouseEvent(out)) << "the event stored across the wrap";
    EXPECT_EQ(out.kind, MouseEventKind::RightDoubleClick);
    EXPECT_EQ(out.x, 500);
    EXPECT_EQ(out.y, -500);
    EXPECT_EQ(out.window, nullptr);
    EXPECT_FALSE(popMouseEvent(out));
}

}  // namespace
}  // namespace graphics
