// The few building blocks the game's sounds are made of: deterministic
// noise, one-pole filters, envelopes and oscillators, on floating-point
// samples from -1 to 1 that become 16-bit ones at the end.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/sound/sound_sample.h"

namespace sndgen {

inline constexpr uint32_t soundRate = 22050;
inline constexpr float twoPi = 6.28318530718f;

using Wave = std::vector<float>;

// White noise from -1 to 1, the same numbers on every run and machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// A one-pole low-pass: amount near 0 keeps only the lowest sounds, 1 passes everything.
class LowPass {
public:
    explicit LowPass(float amount) : amount_(amount) {}
    float operator()(float in) {
        value_ += amount_ * (in - value_);
        return value_;
    }

private:
    float amount_;
    float value_ = 0;
};

inline uint32_t framesOf(float seconds) { return static_cast<uint32_t>(seconds * soundRate); }
inline float timeOf(uint32_t frame) { return static_cast<float>(frame) / soundRate; }
// Rises from 0 over attack seconds, then falls by e every decay seconds.
inline float strike(float t, float attack, float decay) {
    return (t < attack ? t / attack : 1.0f) * std::exp(-std::max(0.0f, t - attack) / decay);
}

// The wave scaled so that its loudest sample is peak (of full scale), as a sound.
graphics::ErrorCode toSound(const Wave& wave, float peak, graphics::Sound& out);

}  // namespace sndgen
