// skyblaze's sound: the mixer, the game's seven sounds and what plays when.
// The rules' cues start the one-off sounds; once a frame the nearest
// helicopters are given rotors, louder as they near and panned by where
// they are on the screen. Without a device or a file the game is silent in
// that part and plays on.
#pragma once

#include <cstdint>

#include "graphics/sound/mixer.h"
#include "programs/game/game_rules.h"

namespace skyblaze {

// The sounds, opened by these names from the current directory beside the artwork.
namespace SoundFile {
inline constexpr int Shot = 0;
inline constexpr int NearBlast = 1;
inline constexpr int FarBlast = 2;
inline constexpr int Rotor = 3;
inline constexpr int LifeLost = 4;
inline constexpr int ExtraLife = 5;
inline constexpr int GameOver = 6;
inline constexpr int Count = 7;
}  // namespace SoundFile
inline constexpr const char* soundFileNames[SoundFile::Count] = {
    "skyfire.wav", "skyblast.wav", "skyfar.wav", "skyrotor.wav", "skylost.wav", "skylife.wav", "skyover.wav"};

// Helicopters heard at once, the nearest first.
inline constexpr int rotorVoices = 3;
// A blast nearer than this (Fixed depth, 60 units) sounds near, else far.
inline constexpr int32_t nearBlastDepth = 60 * 256;

// How loud each sound plays, by SoundFile.
inline constexpr uint16_t soundVolumes[SoundFile::Count] = {200, 256, 256, 256, 200, 220, 230};

class GameSound {
public:
    GameSound() = default;
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;
    ~GameSound() { stop(); }

    // Opens the sound device and loads the sounds that can be had. Never fails.
    void start();
    // Closes the device and frees the sounds.
    void stop();
    // Makes the rules' cues heard.
    void listenTo(Game& game);
    // Once a frame, after the rules: the rotors follow the nearest enemies;
    // the game over silences them.
    void followEnemies(const Game& game);

    const graphics::Mixer& mixer() const { return mixer_; }
    // Whether the sound was loaded; the ones that were not stay silent.
    bool loaded(int soundFile) const { return sounds_[soundFile].frameCount > 0; }

private:
    static void heard(void* context, Cue cue, const graphics::NodePosition& at);
    void play(int soundFile, const graphics::NodePosition& at);

    struct Rotor {
        graphics::VoiceHandle voice;
        const graphics::Sprite* enemy = nullptr;  // the sprite it follows
        // What the voice was last given: only changes are sent.
        uint16_t volume = 0;
        int16_t pan = 0;
    };

    graphics::Mixer mixer_;
    graphics::Sound sounds_[SoundFile::Count];
    Rotor rotors_[rotorVoices];
};

// The pan of a canvas x (Fixed): the left edge full left, the right edge full right.
int16_t panOf(int32_t x);
// The rotor's volume at a depth (Fixed): full at 20 units and nearer, falling as 1 / distance.
uint16_t rotorVolume(int32_t depth);

}  // namespace skyblaze
