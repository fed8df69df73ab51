// What blokspin hums, and how loud.
#include "programs/cubes/cube_hum.h"

#include <algorithm>
#include <cstdio>

#include "graphics/sound/wav_file.h"

namespace blokspin {
namespace {

constexpr float farthest = -3000;  // where the cubes start
constexpr uint16_t farVolume = 24;
constexpr uint16_t nearVolume = 160;

// 0 at the cubes' start, 1 at the viewer.
float nearness(float z) { return std::clamp(1.0f - z / farthest, 0.0f, 1.0f); }

}  // namespace

uint16_t humVolume(float z) {
    return static_cast<uint16_t>(farVolume + (nearVolume - farVolume) * nearness(z) * nearness(z));
}

// Up to a fifth higher, so that a coming cube is heard rising.
uint16_t humPitch(float z) { return static_cast<uint16_t>(graphics::normalPitch + 128 * nearness(z)); }

void CubeHum::start() {
    mixer_.open();
    if (!mixer_.hasDevice()) return;
    const char* reason = nullptr;
    if (graphics::loadSoundFile(humFileName, mixer_.rate(), hum_, &reason) != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "blokspin: %s: %s\n", humFileName, reason);
    }
}

void CubeHum::stop() {
    mixer_.close();
    graphics::freeSound(hum_);
    voice_ = graphics::VoiceHandle{};
}

void CubeHum::follow(bool anyCube, float nearestZ) {
    if (!anyCube) {
        mixer_.stopSound(voice_);
        voice_ = graphics::VoiceHandle{};
        return;
    }
    graphics::SoundPlay how;
    how.volume = humVolume(nearestZ);
    how.pitch = humPitch(nearestZ);
    how.loop = true;
    if (!mixer_.isPlaying(voice_)) {
        voice_ = mixer_.playSound(hum_, how);
    } else {
        // Only changes are sent: the loop may run far faster than the device.
        if (how.volume != volume_) mixer_.setVolume(voice_, how.volume);
        if (how.pitch != pitch_) mixer_.setPitch(voice_, how.pitch);
    }
    volume_ = how.volume;
    pitch_ = how.pitch;
}

}  // namespace blokspin
