// Allocating and freeing sounds, with the frame limit checked first.
#include "graphics/sound/sound_sample.h"

#include <cstddef>
#include <new>

#include "graphics/core/error_code.h"

namespace graphics {

// Makes and empties sounds. makeSound fills in out only after the checks and the allocation
// succeed, so a failure leaves it empty; it overwrites out without freeing, so samples out already
// owns must be freed first.
ErrorCode makeSound(uint32_t frameCount, uint16_t channels, uint32_t rate, Sound& out) {
    out = Sound{};
    if (channels < 1 || channels > 2 || rate < lowestSoundRate || rate > highestSoundRate) return ErrorCode::BadFormat;
    if (frameCount > maxSoundFrames) return ErrorCode::LimitExceeded;
    if (frameCount > 0) {
        out.samples = new (std::nothrow) int16_t[static_cast<std::size_t>(frameCount) * channels]();
        if (out.samples == nullptr) return ErrorCode::OutOfMemory;
    }
    out.frameCount = frameCount;
    out.channels = channels;
    out.rate = rate;
    return ErrorCode::Ok;
}

void freeSound(Sound& sound) {
    delete[] sound.samples;
    // Clearing the pointer makes a second freeSound harmless, as delete[] ignores null.
    sound = Sound{};
}

}  // namespace graphics
