// Sprite timing on the virtual clock: frames stepped one per period and at most
// one per tick, runs that loop or end, keepPhase changes of run, fixed and
// speed-linked rates.
#include "graphics/scene/sprite.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/image_list.h"
#include "graphics/display/display_reset.h"
#include "platform/headless/headless_control.h"
#include "scene_fixtures.h"

namespace scenetest {
namespace {

// count frames of 4 by 4 pixels; frame k is filled with 1 + k.
std::unique_ptr<ImageList> makeFrames(int count) {
    auto list = std::make_unique<ImageList>(4);
    for (int k = 0; k < count; ++k) {
        OwnedRaster picture(4, 4, static_cast<uint8_t>(1 + k));
        EXPECT_EQ(list->setImage(picture.image, true, k), ErrorCode::Ok);
    }
    return list;
}

// Index of the frame a sprite shows, -1 when it is none of the list's.
int shownFrame(const Sprite& sprite, const ImageList& frames) {
    for (int k = 0; k < frames.capacity; ++k) {
        if (frames.imageAt(k) && sprite.image == frames.imageAt(k)) return k;
    }
    return -1;
}

// The headless clock started at 0, read by FrameTimer in ticks of 1/256 s.
struct VirtualClock {
    VirtualClock() {
        platform::headless::reset();
        resetCoreServicesForTests();
        platform::headless::setTickCount(0);
    }
    ~VirtualClock() { platform::headless::reset(); }
    // The first millisecond at which FrameTimer reads tick t.
    void toTick(int32_t t) { platform::headless::setTickCount(static_cast<uint32_t>((t * 1000 + 255) / 256)); }
};

class SpriteTiming : public ::testing::Test {
protected:
    VirtualClock clock;  // before the stage, which reads the clock when made
    MemoryStage stage{64, 64, DirtyMode::MergeUnion, 99};

    void tickAt(int32_t t) {
        clock.toTick(t);
        stage.tick();
    }
};

TEST_F(SpriteTiming, PlayOnceShowsEveryFrameThenDeletesItself) {
    const auto frames = makeFrames(16);
    const AnimSequence run{0, 15, 7.5f};
    auto* sprite = new Sprite(&stage, at(20, 20, 1), frames.get(), run, true);
    EXPECT_EQ(sprite->period, 34);
    EXPECT_EQ(shownFrame(*sprite, *frames), 0);
    for (int32_t t = 1; t < 34 * 15; ++t) {
        tickAt(t);
        ASSERT_EQ(nodeOrder(stage).size(), 1u) << "tick " << t;
        ASSERT_EQ(shownFrame(*sprite, *frames), t / 34) << "tick " << t;
    }
    // Frame 14 is on screen up to the tick in which frame 15 would come.
    EXPECT_EQ(stage.surface.at(20, 20), 15);
    tickAt(34 * 15);
    EXPECT_TRUE(nodeOrder(stage).empty());
    EXPECT_EQ(stage.surface.at(20, 20), 99);
}

TEST_F(SpriteTiming, LoopingRunWrapsAtStop) {
    const auto frames = makeFrames(6);
    auto* sprite = new Sprite(&stage, at(20, 20, 1), frames.get(), AnimSequence{1, 4, 4.0f}, false);
    EXPECT_EQ(sprite->period, 64);
    // The first frame shows for one period from the start, then 2, 3, 1, 2, 3, ...
    EXPECT_EQ(shownFrame(*sprite, *frames), 1);
    for (int32_t t = 1; t < 64 * 9; ++t) {
        tickAt(t);
        ASSERT_EQ(shownFrame(*sprite, *frames), 1 + (t / 64) % 3) << "tick " << t;
    }
    EXPECT_EQ(nodeOrder(stage).size(), 1u);
}

TEST_F(SpriteTiming, RunEndsAtTheFirstEmptySlotBeforeStop) {
    const auto frames = makeFrames(3);
    auto* looping = new Sprite(&stage, at(10, 10, 1), frames.get(), AnimSequence{0, 10, 8.0f}, false);
    new Sprite(&stage, at(40, 40, 1), frames.get(), AnimSequence{1, 10, 8.0f}, true);
    const int expected[] = {0, 1, 2, 0, 1, 2, 0};
    for (int i = 0; i < 7; ++i) {
        tickAt(32 * i);
        ASSERT_EQ(shownFrame(*looping, *frames), expected[i]) << "step " << i;
        // The played-once sprite shows 1 and 2, and goes when frame 3 would come.
        ASSERT_EQ(nodeOrder(stage).size(), i < 2 ? 2u : 1u) << "step " << i;
    }
}

TEST_F(SpriteTiming, LongPauseStepsOneFramePerTickUntilCaughtUp) {
    const auto frames = makeFrames(8);
    auto* sprite = new Sprite(&stage, at(20, 20, 1), frames.get(), AnimSequence{0, 8, 8.0f}, false);
    ASSERT_EQ(sprite->period, 32);
    tickAt(96);  // three periods at once
    EXPECT_EQ(shownFrame(*sprite, *frames), 1);
    tickAt(96);  // no time passed
    EXPECT_EQ(shownFrame(*sprite, *frames), 2);
    tickAt(96);
    EXPECT_EQ(shownFrame(*sprite, *frames), 3);
    // Caught up: the next frame is one period after the pause ended.
    tickAt(96);
    tickAt(127);
    EXPECT_EQ(shownFrame(*sprite, *frames), 3);
    tickAt(128);
    EXPECT_EQ(shownFrame(*sprite, *frames), 4);
}

TEST_F(SpriteTiming, EndlessPausesStillStepOneFramePerTick) {
    const auto frames = makeFrames(4);
    auto* sprite = new Sprite(&stage, at(20, 20, 1), frames.get(), AnimSequence{0, 4, 8.0f}, false);
    for (int i = 1; i <= 6; ++i) {
        sprite->tick(std::numeric_limits<int32_t>::max());
        ASSERT_EQ(shownFrame(*sprite, *frames), i % 4) << "tick " << i;
        ASSERT_LE(sprite->countdown, 0);
    }
}

TEST_F(SpriteTiming, KeepPhaseSwitchesRunWithoutRestartingTheCountdown) {
    const auto frames = makeFrames(4);
    auto* sprite = new Sprite(&stage, at(20, 20, 1), frames.get(), AnimSequence{0, 2, 8.0f}, false);
    tickAt(10);
    sprite->setSequence(AnimSequence{2, 4, 8.0f}, true);
    // Frame 0 of the old run stands for frame 2 of the new one: the picture stays
    // until the running countdown ends, then 3 follows.
    EXPECT_EQ(shownFrame(*sprite, *frames), 0);
    tickAt(31);
    EXPECT_EQ(shownFrame(*sprite, *frames), 0);
    const int expected[] = {3, 2, 3, 2};
    for (int i = 0; i < 4; ++i) {
        tickAt(32 + 32 * i);
        ASSERT_EQ(shownFrame(*sprite, *frames), expected[i]) << "step " << i;
    }
}

TEST_F(SpriteTiming, WithoutKeepPhaseTheNewRunStartsAFullPeriodLater) {
    const auto frames = makeFrames(4);
    auto* sprite = new Sprite(&stage, at(20, 20, 1), frames.get(), AnimSequence{0, 2, 8.0f}, false);
    tickAt(10);
    sprite->setSequence(AnimSequence{2, 4, 4.0f}, false);
    EXPECT_EQ(sprite->period, 64);
    EXPECT_EQ(sprite->countdown, 64);
    tickAt(73);
    EXPECT_EQ(shownFrame(*sprite, *frames), 0);
    tickAt(74);
    EXPECT_EQ(shownFrame(*sprite, *frames), 3);
}

TEST(SpriteRates, FixedRatesGiveWholeTicksPerFrame) {
    struct Case {
        float rate;
        int32_t period;
    };
    const Case cases[] = {
        {7.5f, 34},
        {4.0f, 64},
        {1.0f, 256},
        {30.0f, 8},
        {256.0f, 1},
        {1.0f / 256.0f, 65536},
        // Rates too slow to divide by play at the slowest rate, too fast ones at a
        // frame per tick, instead of dividing by zero or overflowing.
        {0.0f, 65536},
        {-3.0f, 65536},
        {std::nanf(""), 65536},
        {1e30f, 1},
    };
    MemoryStage stage(32, 32, DirtyMode::MergeUnion);
    const auto frames = makeFrames(2);
    auto* sprite = new Sprite(&stage, at(5, 5, 1), frames.get(), AnimSequence{0, 2, 1.0f}, false);
    for (const Case& c : cases) {
        sprite->setSequence(AnimSequence{0, 2, c.rate}, false);
        EXPECT_EQ(sprite->period, c.period) << "rate " << c.rate;
        EXPECT_EQ(sprite->countdown, c.period) << "rate " << c.rate;
    }
}

TEST(SpriteRates, SpeedLinkedRateFollowsTheHorizontalSpeed) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    const auto frames = makeFrames(8);
    auto* sprite = new Sprite(&stage, at(5, 5, 1), frames.get(), AnimSequence{0, 8, 8.0f}, false);
    ASSERT_EQ(sprite->countdown, 32);

    // At rest: 2 frames per second; the running countdown is not lengthened.
    sprite->setSpeedLinkedRate(512, 256);
    EXPECT_EQ(sprite->period, 128);
    EXPECT_EQ(sprite->countdown, 32);

    // 10 pixels per second to the left with one frame per pixel: 12 frames per second.
    sprite->setVelocity(toFixed(-10), 0, 0);
    EXPECT_EQ(sprite->period, 65536 / 3072);
    EXPECT_EQ(sprite->countdown, 65536 / 3072);

    // Stopping falls back to the rest rate at once and keeps the countdown.
    sprite->tick(5);
    EXPECT_EQ(sprite->countdown, 16);
    sprite->stop();
    EXPECT_EQ(sprite->period, 128);
    EXPECT_EQ(sprite->countdown, 16);
    sprite->tick(16);
    EXPECT_EQ(sprite->countdown, 128);

    // Resuming takes up the speed again and cuts the countdown to the new period.
    sprite->resume();
    EXPECT_EQ(sprite->period, 21);
    EXPECT_EQ(sprite->countdown, 21);
}

TEST(SpriteRates, OneFramePerPixelTravelled) {
    MemoryStage stage(200, 64, DirtyMode::MergeUnion);
    const auto frames = makeFrames(8);
    auto* sprite = new Sprite(&stage, at(5, 5, 1), frames.get(), AnimSequence{0, 8, 8.0f}, false);
    sprite->setSpeedLinkedRate(0, 256);
    sprite->setVelocity(toFixed(32), 0, 0);  // 32 pixels and so 32 frames per second
    ASSERT_EQ(sprite->period, 8);
    sprite->countdown = 8;
    for (int step = 1; step <= 12; ++step) {
        sprite->tick(8);
        ASSERT_EQ(sprite->x, toFixed(5 + step)) << "step " << step;
        ASSERT_EQ(shownFrame(*sprite, *frames), step % 8) << "step " << step;
    }
    // A stopped sprite with no rest rate plays at the slowest rate rather than
    // dividing by zero.
    sprite->stop();
    EXPECT_EQ(sprite->period, 65536);
}

TEST(SpriteState, MovesWithItsVelocityAndStartsOnItsFirstFrame) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    const auto frames = makeFrames(6);
    auto* sprite = new Sprite(&stage, at(5, 5, 1), frames.get(), AnimSequence{3, 6, 2.0f}, true);
    EXPECT_EQ(sprite->current, 3);
    EXPECT_EQ(shownFrame(*sprite, *frames), 3);
    EXPECT_EQ(sprite->spriteFlags, Sprite::PlayOnce);
    EXPECT_EQ(sprite->bounds, (Rect{5, 5, 9, 9}));
    sprite->setVelocity(toFixed(256), 0, 0);
    sprite->tick(64);  // a quarter of a second: 64 pixels, no frame yet
    EXPECT_EQ(sprite->bounds, (Rect{69, 5, 73, 9}));
    EXPECT_EQ(shownFrame(*sprite, *frames), 3);
    sprite->setAnimation(frames.get(), AnimSequence{0, 2, 2.0f}, false);
    EXPECT_EQ(sprite->spriteFlags, 0);
    EXPECT_EQ(sprite->current, 0);
}

}  // namespace
}  // namespace scenetest
