// What skyblaze plays when, and where it is heard.
#include "programs/game/game_sound.h"

#include <algorithm>
#include <cstdio>

#include "graphics/scene/sprite.h"
#include "graphics/sound/wav_file.h"

namespace skyblaze {
namespace {

// Turns game events and enemy positions into mixer calls. One-off sounds arrive through the cue
// hook that listenTo installs, while followEnemies, run once a frame, keeps a few looping rotor
// voices tied to the nearest enemy sprites. Both place a sound with panOf, and each rotor
// remembers its sprite, voice and last settings between frames.
constexpr int32_t fullRotorDepth = 20 * 256;
constexpr int32_t canvasMiddle = 320 * 256;

}  // namespace

// Dividing the Fixed offset by 320 pixels makes one half of the canvas 256 steps: x = 0 gives
// -256, column 480 gives 128. The clamp covers positions off the canvas.
int16_t panOf(int32_t x) {
    const int32_t pan = (x - canvasMiddle) / 320;
    return static_cast<int16_t>(std::clamp(pan, int32_t{graphics::panLeft}, int32_t{graphics::panRight}));
}

// Taking the larger depth caps the volume at full and rules out a division by zero. At 40 units,
// 5120 / 10240 leaves half.
uint16_t rotorVolume(int32_t depth) {
    return static_cast<uint16_t>(graphics::fullVolume * fullRotorDepth / std::max(depth, fullRotorDepth));
}

void GameSound::start() {
    mixer_.open();
    if (!mixer_.hasDevice()) return;
    for (int i = 0; i < SoundFile::Count; ++i) {
        const char* reason = nullptr;
        // A sound that cannot be had is left out, and said so.
        if (graphics::loadSoundFile(soundFileNames[i], mixer_.rate(), sounds_[i], &reason) != graphics::ErrorCode::Ok) {
            std::fprintf(stderr, "skyblaze: %s: %s\n", soundFileNames[i], reason);
        }
    }
}

void GameSound::stop() {
    // The mixer closes before the samples are freed, so that no voice is still playing from them.
    mixer_.close();
    for (graphics::Sound& sound : sounds_) graphics::freeSound(sound);
    for (Rotor& rotor : rotors_) rotor = Rotor{};
}

void GameSound::listenTo(Game& game) {
    game.cueHook = &GameSound::heard;
    game.cueContext = this;
}

void GameSound::heard(void* context, Cue cue, const graphics::NodePosition& at) {
    auto& sound = *static_cast<GameSound*>(context);
    switch (cue) {
        case Cue::Shot: sound.play(SoundFile::Shot, at); break;
        case Cue::Hit: sound.play(at.depth < nearBlastDepth ? SoundFile::NearBlast : SoundFile::FarBlast, at); break;
        case Cue::LifeLost: sound.play(SoundFile::LifeLost, at); break;
        case Cue::ExtraLife: sound.play(SoundFile::ExtraLife, at); break;
        case Cue::GameOver:
            // The gun blows up in front of the player as the tune falls.
            sound.play(SoundFile::NearBlast, at);
            sound.play(SoundFile::GameOver, at);
            break;
    }
}

void GameSound::play(int soundFile, const graphics::NodePosition& at) {
    graphics::SoundPlay how;
    how.volume = soundVolumes[soundFile];
    how.pan = panOf(at.x);
    mixer_.playSound(sounds_[soundFile], how);
}

void GameSound::followEnemies(const Game& game) {
    // The nearest enemies in flight, up to one per rotor voice.
    const graphics::Sprite* nearest[rotorVoices] = {};
    if (!game.gameOver) {
        for (const Actor& enemy : game.enemies) {
            const graphics::Sprite* sprite = enemy.sprite;
            if (sprite == nullptr) continue;
            for (int k = 0; k < rotorVoices; ++k) {
                // An insertion sort that keeps only the nearest few: the shift below drops the
                // last entry. With 30, 40 and 50 units held, an enemy at 20 leaves 20, 30 and 40.
                if (nearest[k] == nullptr || sprite->depth < nearest[k]->depth) {
                    std::copy_backward(nearest + k, nearest + rotorVoices - 1, nearest + rotorVoices);
                    nearest[k] = sprite;
                    break;
                }
            }
        }
    }
    // A rotor whose helicopter is no longer among them falls silent...
    for (Rotor& rotor : rotors_) {
        // The remembered sprite may already be destroyed, so its pointer is only compared here,
        // never followed.
        if (rotor.enemy != nullptr && std::find(nearest, nearest + rotorVoices, rotor.enemy) == nearest + rotorVoices) {
            mixer_.stopSound(rotor.voice);
            rotor = Rotor{};
        }
    }
    // ...and a helicopter that has none takes a free one.
    for (const graphics::Sprite* sprite : nearest) {
        if (sprite == nullptr) continue;
        Rotor* rotor = std::find_if(rotors_, rotors_ + rotorVoices, [&](const Rotor& r) { return r.enemy == sprite; });
        graphics::SoundPlay how;
        how.volume = rotorVolume(sprite->depth);
        how.pan = panOf(sprite->x);
        if (rotor == rotors_ + rotorVoices) {
            // A free rotor is sure to exist: the loop above released those whose sprite left the
            // list, and the list has no more entries than there are rotors. That is why the result
            // is used without a check.
            rotor = std::find_if(rotors_, rotors_ + rotorVoices, [](const Rotor& r) { return r.enemy == nullptr; });
            how.loop = true;
            rotor->enemy = sprite;
            rotor->voice = mixer_.playSound(sounds_[SoundFile::Rotor], how);
        } else {
            if (how.volume != rotor->volume) mixer_.setVolume(rotor->voice, how.volume);
            if (how.pan != rotor->pan) mixer_.setPan(rotor->voice, how.pan);
        }
        rotor->volume = how.volume;
        rotor->pan = how.pan;
    }
}

}  // namespace skyblaze
