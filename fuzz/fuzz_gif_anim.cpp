// Fuzz target for the GIF animation reader, from memory: any bytes must read
// or fail cleanly, every frame must be a whole frame of the header's size in
// its format, a second pass after a rewind must agree with the first, and a
// whole load draws every frame onto small canvases.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "animation_target.h"
#include "graphics/anim/animation_file.h"

namespace {

// Frames above this many bytes are only opened: composing them takes long
// without reaching code the small ones do not.
constexpr int32_t largestDecodedFrame = 1 << 22;

struct Pass {
    bool ok = true;
    uint32_t sum = 0;
    bool operator==(const Pass&) const = default;
};

Pass readAll(graphics::AnimCodec& codec, std::vector<uint8_t>& buffer) {
    Pass pass;
    const auto format = codec.bitDepth == 8 ? graphics::PixelFormat::Indexed8 : graphics::PixelFormat::Bgr24;
    for (int i = 0; i < codec.frameCount; ++i) {
        graphics::RasterImage frame;
        const bool own = i % 2 == 0;
        if (codec.readFrameImage(frame, own ? nullptr : buffer.data()) != graphics::ErrorCode::Ok) {
            pass.ok = false;
            return pass;
        }
        if (frame.width != codec.width || frame.height != codec.height || frame.format != format ||
            frame.size != codec.maxFrameSize || frame.palette != codec.palette) {
            std::abort();
        }
        for (int32_t k = 0; k < frame.size; ++k) pass.sum = pass.sum * 31 + frame.pixels[k];
        if (own) graphics::RasterInfo::freePixels(frame.pixels);
    }
    return pass;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    graphics::AnimCodec* codec = graphics::openAnimationMemory(data, size, graphics::extensionCode("GIF"), result);
    if (codec == nullptr) {
        if (result == graphics::ErrorCode::Ok) std::abort();
        return 0;
    }
    if (codec->maxFrameSize > largestDecodedFrame) {
        delete codec;
        return 0;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(codec->maxFrameSize));
    const Pass first = readAll(*codec, buffer);
    codec->rewindFrames();
    if (!(readAll(*codec, buffer) == first)) std::abort();
    graphics::RasterInfo past;
    if (first.ok && codec->readFrame(past, nullptr) != graphics::ErrorCode::LimitExceeded) std::abort();
    const bool loadable = fuzzing::loadable(*codec);
    delete codec;
    if (loadable) fuzzing::loadAndDraw(data, size, graphics::extensionCode("GIF"));
    return 0;
}
