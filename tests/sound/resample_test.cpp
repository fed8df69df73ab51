// Resampling at load: a sound at its own rate comes back as it was, other
// rates land on the straight line between source frames, lengths follow the
// rates, and a result longer than the longest sound is refused unallocated.
#include "graphics/sound/resample.h"

#include <vector>

#include <gtest/gtest.h>

namespace sound_test {
namespace {

using graphics::ErrorCode;
using graphics::Sound;

TEST(Resample, MovesEveryFrameOntoTheLineBetweenItsNeighbours) {
    int16_t mono[] = {0, 1000, -1000, 32767, -32768};
    int16_t stereo[] = {0, 100, 300, -100};
    const struct {
        const char* name;
        Sound source;
        uint32_t rate;
        std::vector<int16_t> expected;
    } cases[] = {
        {"the same rate", Sound{mono, 5, 1, 22050}, 22050, {0, 1000, -1000, 32767, -32768}},
        {"twice the rate", Sound{mono, 5, 1, 22050}, 44100, {0, 500, 1000, 0, -1000, 15883, 32767, 0, -32768}},
        {"half the rate", Sound{mono, 5, 1, 44100}, 22050, {0, -1000, -32768}},
        {"two thirds", Sound{mono, 5, 1, 3000}, 2000, {0, 0, 32767}},
        {"stereo at three times", Sound{stereo, 2, 2, 8000}, 24000, {0, 100, 100, 34, 200, -33, 300, -100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound out;
        ASSERT_EQ(graphics::resampleSound(c.source, c.rate, out), ErrorCode::Ok);
        EXPECT_EQ(out.rate, c.rate);
        EXPECT_EQ(out.channels, c.source.channels);
        EXPECT_EQ(out.frameCount, graphics::resampledFrames(c.source, c.rate));
        EXPECT_EQ(std::vector<int16_t>(out.samples, out.samples + out.frameCount * out.channels), c.expected);
        graphics::freeSound(out);
    }
}

TEST(Resample, LengthsFollowTheRatesOverLongSounds) {
    Sound source;
    ASSERT_EQ(graphics::makeSound(22050 * 3, 1, 22050, source), ErrorCode::Ok);
    for (uint32_t i = 0; i < source.frameCount; ++i) source.samples[i] = static_cast<int16_t>(i % 2000);
    for (uint32_t rate : {8000u, 11025u, 44100u, 48000u, 96000u}) {
        SCOPED_TRACE(rate);
        Sound out;
        ASSERT_EQ(graphics::resampleSound(source, rate, out), ErrorCode::Ok);
        // The last frame stands at or before the source's last, within one frame of it.
        EXPECT_EQ(out.frameCount, (uint64_t{source.frameCount} - 1) * rate / 22050 + 1);
        EXPECT_NEAR(out.frameCount, 3.0 * rate, rate / 22050.0 + 1.0);
        graphics::freeSound(out);
    }
    graphics::freeSound(source);
}

TEST(Resample, RefusesAResultLongerThanTheLongestSound) {
    int16_t values[2] = {1, 2};
    // 50000 frames at 1000 Hz would be 9.6 million at 192 kHz.
    Sound big;
    ASSERT_EQ(graphics::makeSound(50000, 1, 1000, big), ErrorCode::Ok);
    Sound out;
    EXPECT_EQ(graphics::resampleSound(big, 192000, out), ErrorCode::LimitExceeded);
    EXPECT_EQ(out.samples, nullptr);
    EXPECT_EQ(out.frameCount, 0u);
    graphics::freeSound(big);
    EXPECT_EQ(graphics::resampleSound(Sound{values, 2, 1, 1000}, 192000, out), ErrorCode::Ok);
    EXPECT_EQ(out.frameCount, 193u);
    graphics::freeSound(out);
    EXPECT_EQ(graphics::resampleSound(Sound{values, 2, 1, 1000}, 500, out), ErrorCode::BadFormat);
    EXPECT_EQ(out.samples, nullptr);
}

}  // namespace
}  // namespace sound_test
