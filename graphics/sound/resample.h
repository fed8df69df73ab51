// Changing a sound's rate once, when it is loaded, so that the mixer plays
// every sound at its own rate without converting while it plays.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/sound/sound_sample.h"

namespace graphics {

// The number of frames source has at rate: frame i of the result stands at
// source position i * source.rate / rate, up to and including the last frame.
uint32_t resampledFrames(const Sound& source, uint32_t rate);

// A new sound at rate with source's channels: every frame lies on the
// straight line between the two source frames around its position (the
// earlier frame plus its share of the step to the next, truncated toward
// zero; the last frame holds), so a sound at its own rate comes back unchanged. The frame count is
// checked against maxSoundFrames before anything is allocated; on failure out
// is empty. source stays the caller's.
ErrorCode resampleSound(const Sound& source, uint32_t rate, Sound& out);

}  // namespace graphics
