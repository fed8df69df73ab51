// The frame clock read through the headless backend's virtual millisecond counter.
#include "graphics/display/frame_timer.h"

#include <gtest/gtest.h>

#include "graphics/display/display_reset.h"
#include "platform/headless/headless_control.h"

namespace graphics {
namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::reset();
        resetCoreServicesForTests();
    }
};

TEST_F(FrameTimerTest, TicksAre256thsOfASecondSinceTheFirstReading) {
    struct Case {
        uint32_t start;
        uint32_t elapsed;
        int32_t ticks;
    };
    // A counter of 0 at the first reading must still start the clock, and the
    // elapsed time is taken modulo 2^32 across the counter's wrap.
    const Case cases[] = {{0, 1000, 256},      {5000, 1000, 256}, {5000, 10, 2},          {5000, 3, 0},
                          {0xFFFFFF00u, 1000, 256}, {7, 60000, 15360}, {0, 0xFFFFFFFFu, 1099511627}};
    for (const Case& c : cases) {
        platform::headless::reset();
        resetCoreServicesForTests();
        platform::headless::setTickCount(c.start);
        EXPECT_EQ(FrameTimer::now(), 0) << "first reading at " << c.start;
        platform::headless::advanceClock(c.elapsed);
        EXPECT_EQ(FrameTimer::now(), c.ticks) << "start " << c.start << ", elapsed " << c.elapsed;
    }
}

TEST_F(FrameTimerTest, OnlyTheFirstReadingSetsTheEpoch) {
    platform::headless::setTickCount(100);
    EXPECT_EQ(FrameTimer::now(), 0);
    platform::headless::advanceClock(500);
    EXPECT_EQ(FrameTimer::now(), 128);
    platform::headless::advanceClock(500);
    EXPECT_EQ(FrameTimer::now(), 256);
}

}  // namespace
}  // namespace graphics
