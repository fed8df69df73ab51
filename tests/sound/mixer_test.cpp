// The mixer on the headless backend's virtual sound device, where every move
// of the clock renders exactly the frames its time is worth: one voice is its
// sound, voices sum and clip, the volume and pan laws, pitch, looping seams,
// stopping, taking over voices, and a machine without a device.
#include "graphics/sound/mixer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/sound/resample.h"
#include "platform/headless/headless_control.h"

namespace sound_test {
namespace {

using graphics::ErrorCode;
using graphics::Mixer;
using graphics::Sound;
using graphics::SoundPlay;
using graphics::VoiceHandle;
namespace headless = platform::headless;

constexpr uint32_t rate = 44100;

// A sound of the given values, owned by the test.
struct OwnedSound {
    explicit OwnedSound(const std::vector<int16_t>& values, uint16_t channels = 1, uint32_t at = rate) {
        EXPECT_EQ(graphics::makeSound(static_cast<uint32_t>(values.size() / channels), channels, at, sound),
                  ErrorCode::Ok);
        std::copy(values.begin(), values.end(), sound.samples);
    }
    ~OwnedSound() { graphics::freeSound(sound); }
    Sound sound;
};

std::vector<int16_t> ramp(size_t n, int start, int step) {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<int16_t>(std::clamp<int64_t>(start + int64_t{step} * i, -32768, 32767));
    return v;
}

class MixerOnDevice : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        ASSERT_TRUE(mixer.open(rate));
        ASSERT_EQ(mixer.rate(), rate);
    }
    void TearDown() override {
        mixer.close();
        headless::reset();
    }
    // Moves the clock on and answers the stereo frames that rendered.
    std::vector<int16_t> play(uint32_t milliseconds) {
        headless::clearAudioRecording();
        headless::advanceClock(milliseconds);
        return headless::audioRecording();
    }
    static std::vector<int16_t> left(const std::vector<int16_t>& frames) {
        std::vector<int16_t> out;
        for (size_t i = 0; i < frames.size(); i += 2) out.push_back(frames[i]);
        return out;
    }
    static std::vector<int16_t> right(const std::vector<int16_t>& frames) {
        std::vector<int16_t> out;
        for (size_t i = 1; i < frames.size(); i += 2) out.push_back(frames[i]);
        return out;
    }
    Mixer mixer;
};

TEST_F(MixerOnDevice, TheClockAsksForExactlyTheFramesItsTimeIsWorth) {
    EXPECT_EQ(play(10).size(), 2u * 441);
    // 1 ms is 44.1 frames: the device keeps the remainder, so ten moves of 1 ms make 441.
    size_t total = 0;
    for (int i = 0; i < 10; ++i) total += play(1).size() / 2;
    EXPECT_EQ(total, 441u);
    EXPECT_EQ(headless::audioFramesRendered(), 882u);
    headless::setTickCount(5);  // backwards: nothing, and counting from there
    EXPECT_EQ(headless::audioFramesRendered(), 882u);
    EXPECT_EQ(play(1000).size(), 2u * 44100);
    EXPECT_EQ(headless::audioFormat().bufferFrames, headless::audioBufferFrames);
}

TEST_F(MixerOnDevice, OneVoiceIsItsSoundResampledToTheMixersRate) {
    std::vector<int16_t> values(2205);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int16_t>((i * 7717) % 60000 - 30000);
    OwnedSound at22k(values, 1, 22050);
    Sound resampled;
    ASSERT_EQ(graphics::resampleSound(at22k.sound, rate, resampled), ErrorCode::Ok);
    ASSERT_TRUE(mixer.playSound(resampled).valid());
    const std::vector<int16_t> out = play(120);
    std::vector<int16_t> expected(resampled.samples, resampled.samples + resampled.frameCount);
    expected.resize(out.size() / 2, 0);  // and silence after its end
    EXPECT_EQ(left(out), expected);
    EXPECT_EQ(right(out), expected);

    // A sound left at its own rate plays at its own speed on the same line,
    // holding its last frame for the half frame after it.
    ASSERT_TRUE(mixer.playSound(at22k.sound).valid());
    const std::vector<int16_t> again = play(120);
    expected[resampled.frameCount] = expected[resampled.frameCount - 1];
    EXPECT_EQ(left(again), expected);
    graphics::freeSound(resampled);
}

TEST_F(MixerOnDevice, VoicesSumAndClipExactly) {
    OwnedSound a(ramp(4000, -32768, 16));
    OwnedSound b(ramp(4000, 20000, -3));
    OwnedSound c({30000, -30000, 30000, -30000}, 2);  // stereo: left high, right low
    mixer.playSound(a.sound);
    mixer.playSound(b.sound);
    mixer.playSound(c.sound);
    const std::vector<int16_t> out = play(100);
    const std::vector<int16_t> av(a.sound.samples, a.sound.samples + 4000), bv(b.sound.samples, b.sound.samples + 4000);
    for (size_t i = 0; i < 4000; ++i) {
        const int32_t cl = i < 2 ? 30000 : 0, cr = i < 2 ? -30000 : 0;
        ASSERT_EQ(out[2 * i], std::clamp(av[i] + bv[i] + cl, -32768, 32767)) << "left frame " << i;
        ASSERT_EQ(out[2 * i + 1], std::clamp(av[i] + bv[i] + cr, -32768, 32767)) << "right frame " << i;
    }
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767) << "the sum clipped high";
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32768) << "and low";
}

// Volume and pan scale by 1/256 steps, truncated toward zero; pan keeps the
// near side whole and takes 1/256 of the far side a step; the master volume
// scales the sum.
TEST_F(MixerOnDevice, VolumePanAndMasterLaws) {
    OwnedSound sound(std::vector<int16_t>(400, -20000));
    const struct {
        uint16_t volume;
        int16_t pan;
        uint16_t master;
        int16_t left, right;
    } cases[] = {
        {256, 0, 256, -20000, -20000},   {128, 0, 256, -10000, -10000},  {0, 0, 256, 0, 0},
        {256, -256, 256, -20000, 0},     {256, 256, 256, 0, -20000},     {256, 64, 256, -15000, -20000},
        {256, -192, 256, -20000, -5000}, {192, 128, 256, -7500, -15000}, {256, 0, 64, -5000, -5000},
        {100, -50, 200, -6103, -4882},   {300, 0, 256, -20000, -20000},  {256, -1000, 256, -20000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << ", pan " << c.pan << ", master " << c.master);
        mixer.setMasterVolume(c.master);
        SoundPlay how;
        how.volume = c.volume;
        how.pan = c.pan;
        mixer.playSound(sound.sound, how);
        const std::vector<int16_t> out = play(10);
        ASSERT_EQ(out.size(), 882u);
        for (size_t i = 0; i < 400; ++i) {
            ASSERT_EQ(out[2 * i], c.left) << i;
            ASSERT_EQ(out[2 * i + 1], c.right) << i;
        }
        EXPECT_EQ(out[800], 0) << "and then silence";
    }
    // Changing a playing voice takes effect from the next rendered frame.
    mixer.setMasterVolume(256);
    SoundPlay looped;
    looped.loop = true;
    const VoiceHandle voice = mixer.playSound(sound.sound, looped);
    EXPECT_EQ(play(1)[0], -20000);
    mixer.setVolume(voice, 64);
    mixer.setPan(voice, 128);
    const std::vector<int16_t> changed = play(1);
    EXPECT_EQ(changed[0], -2500);
    EXPECT_EQ(changed[1], -5000);
}

TEST_F(MixerOnDevice, PitchStepsThroughTheSoundBetweenItsFrames) {
    OwnedSound sound(ramp(1000, 0, 30));
    SoundPlay how;
    how.pitch = 512;
    mixer.playSound(sound.sound, how);
    std::vector<int16_t> out = left(play(20));
    for (size_t i = 0; i < 500; ++i) ASSERT_EQ(out[i], 60 * static_cast<int>(i)) << i;
    EXPECT_EQ(out[500], 0) << "an octave up, it ends in half the time";
    how.pitch = 128;
    mixer.playSound(sound.sound, how);
    out = left(play(50));
    for (size_t i = 0; i < 1998; ++i) ASSERT_EQ(out[i], 15 * static_cast<int>(i)) << i;
}

// A looped sound goes on from its first frame after its last: at pitch 1 the
// output is the sound over and over, and at any pitch the step across the
// seam is no larger than a step inside the sound.
TEST_F(MixerOnDevice, LoopingHasNoClickAtTheSeam) {
    // One period of a triangle, 100 frames: the seam is like every other step.
    std::vector<int16_t> period(100);
    for (int i = 0; i < 100; ++i) period[i] = static_cast<int16_t>(i < 50 ? -10000 + 400 * i : 30000 - 400 * i);
    OwnedSound sound(period);
    SoundPlay how;
    how.loop = true;
    const VoiceHandle voice = mixer.playSound(sound.sound, how);
    std::vector<int16_t> out = left(play(100));
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], period[i % 100]) << i;
    for (uint16_t pitch : {100, 256 + 77, 700, 1024}) {
        SCOPED_TRACE(pitch);
        mixer.setPitch(voice, pitch);
        out = left(play(100));
        const int largestStep = (400 * pitch + 255) / 256;
        for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::abs(out[i] - out[i - 1]), largestStep) << i;
    }
    EXPECT_TRUE(mixer.isPlaying(voice));
}

TEST_F(MixerOnDevice, AStoppedVoiceIsSilentFromTheNextFrame) {
    OwnedSound sound(std::vector<int16_t>(44100, 12345));
    const VoiceHandle voice = mixer.playSound(sound.sound);
    ASSERT_TRUE(mixer.isPlaying(voice));
    EXPECT_EQ(play(3).back(), 12345);
    mixer.stopSound(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    const std::vector<int16_t> out = play(3);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
    mixer.stopSound(voice);  // again, and with handles that are no voice: nothing happens
    mixer.setVolume(VoiceHandle{}, 0);
    mixer.stopSound(VoiceHandle{12345});
}

TEST_F(MixerOnDevice, AVoicePlayedOnceEndsAndIsFreeAgain) {
    OwnedSound sound(std::vector<int16_t>(441, 100));
    const VoiceHandle voice = mixer.playSound(sound.sound);
    play(5);
    EXPECT_TRUE(mixer.isPlaying(voice));
    play(6);
    EXPECT_FALSE(mixer.isPlaying(voice));
    // A handle of an ended voice changes nothing, even once the voice plays again.
    const VoiceHandle next = mixer.playSound(sound.sound);
    EXPECT_NE(next.id, voice.id);
    mixer.stopSound(voice);
    EXPECT_TRUE(mixer.isPlaying(next));
    EXPECT_EQ(play(1)[0], 100);
}

// With every voice busy the one started longest ago is taken over.
TEST_F(MixerOnDevice, TheOldestVoiceGivesWayWhenAllAreBusy) {
    std::vector<OwnedSound*> sounds;
    std::vector<VoiceHandle> voices;
    SoundPlay how;
    how.loop = true;
    for (int i = 0; i < Mixer::voiceCount; ++i) {
        sounds.push_back(new OwnedSound(std::vector<int16_t>(10, static_cast<int16_t>(1 << (i % 11)))));
        voices.push_back(mixer.playSound(sounds.back()->sound, how));
        ASSERT_TRUE(voices.back().valid());
    }
    play(1);
    OwnedSound extra(std::vector<int16_t>(10, 5000));
    const VoiceHandle taken = mixer.playSound(extra.sound, how);
    ASSERT_TRUE(taken.valid());
    EXPECT_FALSE(mixer.isPlaying(voices[0]));
    for (int i = 1; i < Mixer::voiceCount; ++i) EXPECT_TRUE(mixer.isPlaying(voices[i])) << i;
    int32_t expected = 5000;
    for (int i = 1; i < Mixer::voiceCount; ++i) expected += 1 << (i % 11);
    EXPECT_EQ(play(1)[0], expected);
    for (OwnedSound* s : sounds) delete s;
    mixer.close();
}

TEST_F(MixerOnDevice, ClosingStopsTheCallsAndLetsEveryVoiceGo) {
    OwnedSound sound(std::vector<int16_t>(100, 1), 1);
    SoundPlay how;
    how.loop = true;
    const VoiceHandle voice = mixer.playSound(sound.sound, how);
    play(1);
    mixer.close();
    EXPECT_FALSE(headless::audioIsOpen());
    EXPECT_FALSE(mixer.isPlaying(voice));
    const uint64_t rendered = headless::audioFramesRendered();
    headless::advanceClock(100);
    EXPECT_EQ(headless::audioFramesRendered(), rendered);
    // By hand, the closed mixer renders silence: no voice reads the sound any more.
    std::vector<int16_t> frames(64, 7);
    mixer.render(frames.data(), 32);
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(mixer.open(rate)) << "and opens again";
}

// Commands wait in a queue of fixed length until the next render; beyond it
// playSound gives no voice, and nothing is lost of what was queued.
TEST(Mixer, AFullQueueRefusesMoreUntilTheNextRender) {
    Mixer mixer(rate);
    OwnedSound sound(std::vector<int16_t>(4, 1));
    uint32_t accepted = 0;
    for (uint32_t i = 0; i < Mixer::queueLength + 10; ++i) accepted += mixer.playSound(sound.sound).valid() ? 1 : 0;
    EXPECT_EQ(accepted, Mixer::queueLength);
    std::vector<int16_t> frames(8);
    mixer.render(frames.data(), 4);
    EXPECT_EQ(frames[0], Mixer::voiceCount) << "every voice took a sound";
    EXPECT_TRUE(mixer.playSound(sound.sound).valid());
    OwnedSound empty({});
    EXPECT_FALSE(mixer.playSound(empty.sound).valid()) << "an empty sound takes no voice";
}

TEST(Mixer, WithoutADeviceItPlaysSilentlyAndSaysSoOnce) {
    headless::reset();
    OwnedSound sound(std::vector<int16_t>(4, 1));
    std::string said;
    for (int i = 0; i < 2; ++i) {
        headless::failNext(platform::Operation::OpenAudio);
        Mixer mixer;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(mixer.open());
        said += ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(mixer.hasDevice());
        EXPECT_EQ(mixer.rate(), Mixer::defaultRate);
        const VoiceHandle voice = mixer.playSound(sound.sound);
        EXPECT_FALSE(voice.valid());
        mixer.stopSound(voice);
        mixer.setMasterVolume(10);
        EXPECT_FALSE(headless::audioIsOpen());
    }
    // Once in the process: an earlier test may have said it already.
    EXPECT_TRUE(said.empty() || said == "no sound device: playing silently\n") << said;
    headless::reset();
}

}  // namespace
}  // namespace sound_test
