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
    const Case cases[] = {
        {0, 1000, 256},    {5000, 1000, 256},           {5000, 10, 2}, {5000, 3, 0}, {0xFFFFFF00u, 1000, 256},
        {7, 60000, 15360}, {0, 0xFFFFFFFFu, 1099511627}};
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

TEST_F(FrameTimerTest, AHeldClockStandsStillAndGoesOnFromWhereItStood) {
    EXPECT_EQ(FrameTimer::now(), 0);
    platform::headless::advanceClock(1000);
    FrameTimer::hold(true);
    EXPECT_TRUE(FrameTimer::isHeld());
    platform::headless::advanceClock(5000);
    EXPECT_EQ(FrameTimer::now(), 256) << "held";
    FrameTimer::hold(true);  // holding again changes nothing
    platform::headless::advanceClock(5000);
    FrameTimer::hold(false);
    EXPECT_FALSE(FrameTimer::isHeld());
    EXPECT_EQ(FrameTimer::now(), 256) << "the held ten seconds are not counted";
    platform::headless::advanceClock(500);
    EXPECT_EQ(FrameTimer::now(), 384);
    FrameTimer::hold(false);  // releasing again changes nothing
    EXPECT_EQ(FrameTimer::now(), 384);
}

}  // namespace
}  // namespace graphics
