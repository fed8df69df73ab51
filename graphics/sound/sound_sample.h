// A sound in memory: interleaved signed 16-bit frames of one or two channels
// at one rate, as the WAV reader, the resampler and the mixer hand it around.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"

namespace graphics {

// The longest sound the library keeps, in frames (about three minutes at
// 44.1 kHz): a reader or resampler refuses anything longer with LimitExceeded
// before it allocates.
inline constexpr uint32_t maxSoundFrames = uint32_t{1} << 23;

// The rates a sound may have, in frames a second.
inline constexpr uint32_t lowestSoundRate = 1000;
inline constexpr uint32_t highestSoundRate = 192000;

// The owner frees the samples with freeSound; a copy of the struct does not
// own them a second time.
struct Sound {
    int16_t* samples = nullptr;  // frameCount * channels values, left first in a stereo frame
    uint32_t frameCount = 0;
    uint16_t channels = 0;  // 1 or 2
    uint32_t rate = 0;      // frames a second
};

// Allocates room for frameCount frames of channels (1 or 2) at rate, zeroed;
// OutOfMemory or LimitExceeded (out left empty) when that cannot be had.
// A sound of no frames holds no samples and is still a valid, silent sound.
ErrorCode makeSound(uint32_t frameCount, uint16_t channels, uint32_t rate, Sound& out);
// Frees the samples and empties the sound.
void freeSound(Sound& sound);

}  // namespace graphics
