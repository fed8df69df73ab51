// Linear resampling in exact integer steps: positions are kept as a whole
// frame and a remainder over the new rate, so nothing drifts over a long sound.
#include "graphics/sound/resample.h"

#include <cstring>

namespace graphics {

uint32_t resampledFrames(const Sound& source, uint32_t rate) {
    if (source.frameCount == 0 || source.rate == 0) return 0;
    const uint64_t last = (static_cast<uint64_t>(source.frameCount) - 1) * rate / source.rate;
    return last + 1 > maxSoundFrames ? maxSoundFrames + 1 : static_cast<uint32_t>(last + 1);
}

ErrorCode resampleSound(const Sound& source, uint32_t rate, Sound& out) {
    out = Sound{};
    if (source.frameCount > 0 && source.samples == nullptr) return ErrorCode::BadFormat;
    const ErrorCode made = makeSound(resampledFrames(source, rate), source.channels, rate, out);
    if (made != ErrorCode::Ok) return made;
    const uint32_t channels = source.channels;
    if (rate == source.rate) {
        if (out.frameCount > 0) {
            std::memcpy(out.samples, source.samples, sizeof(int16_t) * out.frameCount * channels);
        }
        return ErrorCode::Ok;
    }
    // Frame i stands at whole + remainder / rate in the source.
    uint64_t whole = 0, remainder = 0;
    const uint64_t wholeStep = source.rate / rate, remainderStep = source.rate % rate;
    const uint32_t lastFrame = source.frameCount - 1;
    for (uint32_t i = 0; i < out.frameCount; ++i) {
        const int16_t* a = source.samples + whole * channels;
        const int16_t* b = whole < lastFrame ? a + channels : a;
        for (uint32_t c = 0; c < channels; ++c) {
            const int64_t step = (static_cast<int64_t>(b[c]) - a[c]) * static_cast<int64_t>(remainder) / rate;
            out.samples[i * channels + c] = static_cast<int16_t>(a[c] + step);
        }
        whole += wholeStep;
        remainder += remainderStep;
        if (remainder >= rate) {
            remainder -= rate;
            ++whole;
        }
    }
    return ErrorCode::Ok;
}

}  // namespace graphics
