// Turning a synthesised wave into a 16-bit sound at its loudness.
#include "tools/sndgen/synth.h"

#include <algorithm>

namespace sndgen {

graphics::ErrorCode toSound(const Wave& wave, float peak, graphics::Sound& out) {
    const graphics::ErrorCode made = graphics::makeSound(static_cast<uint32_t>(wave.size()), 1, soundRate, out);
    if (made != graphics::ErrorCode::Ok) return made;
    // Starting above zero keeps a silent wave from dividing by zero below.
    float loudest = 1e-6f;
    for (float v : wave) loudest = std::max(loudest, std::fabs(v));
    // With peak 0.9 and a loudest sample of 2.0 the scale is about 14745, which puts that sample
    // at 29490.
    const float scale = peak * 32767.0f / loudest;
    for (size_t i = 0; i < wave.size(); ++i) {
        out.samples[i] = static_cast<int16_t>(std::clamp(std::lround(wave[i] * scale), -32767L, 32767L));
    }
    return graphics::ErrorCode::Ok;
}

}  // namespace sndgen
