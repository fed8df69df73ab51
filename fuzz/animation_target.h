// The whole-load pass of the animation fuzz targets: after a target's own
// passes over the codec, the bytes are loaded as one animation, every frame must
// come back without a palette of its own, and each is drawn onto small canvases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_draw.h"
#include "graphics/anim/animation_file.h"

namespace fuzzing {

// Whole loads whose frames could take more than this are left to the passes
// over the codec, which hold one frame at a time.
constexpr int64_t largestLoad = int64_t{1} << 26;

inline bool loadable(const graphics::AnimCodec& codec) {
    return int64_t{codec.frameCount} * codec.maxFrameSize <= largestLoad;
}

inline void loadAndDraw(const uint8_t* data, size_t size, uint32_t code) {
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    graphics::Palette* colours = nullptr;
    graphics::ImageList* frames = graphics::loadAnimationMemory(data, size, code, result, colours);
    if (frames == nullptr) {
        if (result == graphics::ErrorCode::Ok || colours != nullptr) std::abort();
        return;
    }
    for (int i = 0; i < frames->capacity; ++i) {
        const graphics::RasterImage* frame = frames->imageAt(i);
        if (frame == nullptr || frame->palette != nullptr) std::abort();
        drawEverywhere(*frame);
    }
    delete frames;
    delete colours;
}

}  // namespace fuzzing
