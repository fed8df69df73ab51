// skyblaze's sound beside its rules, on the virtual sound device: each cue
// plays its sound at its volume and on its side, from the next frame of
// sound; rotor volumes and pans; missing files and a missing device leave
// the game silent and running.
#include "programs/game/game_sound.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "game_artwork.h"
#include "graphics/display/display_reset.h"
#include "graphics/sound/wav_file.h"
#include "platform/headless/headless_control.h"
#include "scene/scene_fixtures.h"
#include "support/temp_dir.h"

namespace skyblaze {
namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        graphics::resetCoreServicesForTests();
        previous = fs::current_path();
        ASSERT_TRUE(art.ok);
        game.art = art.artwork();
        game.makeCamera();
        game.resetScene(&stage);
    }
    void TearDown() override {
        sound.stop();
        fs::current_path(previous);
        headless::reset();
    }
    // The sound file as the game loads it.
    static graphics::Sound expected(int soundFile) {
        graphics::Sound out;
        EXPECT_EQ(
            graphics::loadSoundFile((fs::path(skyblaze_test::artFolder()) / soundFileNames[soundFile]).string().c_str(),
                                    graphics::Mixer::defaultRate, out),
            graphics::ErrorCode::Ok);
        return out;
    }

    fs::path previous;
    skyblaze_test::LoadedArtwork art;
    scenetest::MemoryStage stage{640, 480, graphics::DirtyMode::MergeUnion};
    Game game;
    GameSound sound;
};

// The extra life at 1000 points, heard alone: its sound from the next frame
// of sound on, full on the left where the life icons are, as the pan law says.
TEST_F(Sound, TheExtraLifeIsHeardFromTheNextFrameOnTheLeft) {
    fs::current_path(skyblaze_test::artFolder());
    sound.start();
    for (int i = 0; i < SoundFile::Count; ++i) EXPECT_TRUE(sound.loaded(i)) << soundFileNames[i];
    sound.listenTo(game);
    headless::advanceClock(100);
    const uint64_t at = headless::audioFramesRendered();
    game.addScore(1000);
    headless::clearAudioRecording();
    headless::advanceClock(1000);
    const std::vector<int16_t>& heard = headless::audioRecording();
    graphics::Sound life = expected(SoundFile::ExtraLife);
    ASSERT_EQ(headless::audioRecordingStart(), at);
    const int32_t volume = soundVolumes[SoundFile::ExtraLife];
    const int16_t pan = panOf(60 * 256);
    EXPECT_EQ(pan, (60 - 320) * 256 / 320);
    const int32_t right = volume * (256 + pan) / 256;
    for (uint32_t i = 0; i < life.frameCount; ++i) {
        ASSERT_EQ(heard[2 * i], life.samples[i] * volume / 256) << i;
        ASSERT_EQ(heard[2 * i + 1], life.samples[i] * right / 256) << i;
    }
    EXPECT_EQ(heard[2 * life.frameCount], 0) << "and nothing after it";
    graphics::freeSound(life);
}

TEST(RotorLaws, LouderAsItNearsAndPannedByItsPlace) {
    const struct {
        int32_t depth;
        uint16_t volume;
    } volumes[] = {{200 * 256, 25}, {100 * 256, 51}, {40 * 256, 128}, {20 * 256, 256}, {7 * 256, 256}, {0, 256}};
    for (const auto& v : volumes) EXPECT_EQ(rotorVolume(v.depth), v.volume) << v.depth / 256;
    const struct {
        int32_t x;
        int16_t pan;
    } pans[] = {{0, -256},        {160 * 256, -128}, {320 * 256, 0},  {480 * 256, 128},
                {640 * 256, 256}, {-50 * 256, -256}, {900 * 256, 256}};
    for (const auto& p : pans) EXPECT_EQ(panOf(p.x), p.pan) << p.x / 256;
}

// The game plays on without its sounds: missing files and a missing device
// give no voice and no fault.
TEST_F(Sound, NoFilesOrNoDeviceLeaveTheGameSilent) {
    testing_support::TempDir empty;
    fs::current_path(empty.path());
    ::testing::internal::CaptureStderr();
    sound.start();
    const std::string said = ::testing::internal::GetCapturedStderr();
    for (int i = 0; i < SoundFile::Count; ++i) {
        EXPECT_FALSE(sound.loaded(i));
        EXPECT_NE(said.find(std::string("skyblaze: ") + soundFileNames[i] + ": cannot open the file"),
                  std::string::npos)
            << said;
    }
    sound.listenTo(game);
    game.fireBullet(320, 240);
    game.addScore(1000);
    ASSERT_TRUE(game.spawnEnemy());
    sound.followEnemies(game);
    headless::advanceClock(500);
    const std::vector<int16_t>& heard = headless::audioRecording();
    EXPECT_EQ(heard.size(), 2u * 22050);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t v) { return v == 0; }));
    sound.stop();

    headless::failNext(platform::Operation::OpenAudio);
    fs::current_path(skyblaze_test::artFolder());
    sound.start();
    EXPECT_FALSE(sound.mixer().hasDevice());
    game.fireBullet(320, 240);
    sound.followEnemies(game);
    headless::advanceClock(500);
    EXPECT_FALSE(headless::audioIsOpen());
}

}  // namespace
}  // namespace skyblaze
