// blokspin's hum: one looped chord that swells and rises as the nearest cube
// comes towards the viewer, and falls silent while no cube is out. Without a
// device or its file the demo is silent and runs on.
#pragma once

#include <cstdint>

#include "graphics/sound/mixer.h"

namespace blokspin {

// Opened from the current directory, beside the artwork.
inline constexpr const char* humFileName = "cubehum.wav";

// The hum's volume and pitch for the nearest cube at depth z (from the
// cubes' starting depth, far, to 0, at the viewer).
uint16_t humVolume(float z);
uint16_t humPitch(float z);

class CubeHum {
public:
    CubeHum() = default;
    CubeHum(const CubeHum&) = delete;
    CubeHum& operator=(const CubeHum&) = delete;
    ~CubeHum() { stop(); }

    // Opens the sound device and loads the hum. Never fails.
    void start();
    void stop();
    // Once a frame: the nearest cube's depth, or none.
    void follow(bool anyCube, float nearestZ);

private:
    graphics::Mixer mixer_;
    graphics::Sound hum_;
    graphics::VoiceHandle voice_;
    uint16_t volume_ = 0;
    uint16_t pitch_ = graphics::normalPitch;
};

}  // namespace blokspin
