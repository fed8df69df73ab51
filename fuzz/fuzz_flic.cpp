// Fuzz target for the FLIC reader, from memory: any bytes must read or fail
// cleanly, every frame handed out must be a whole transparent frame of the
// header's size, once a pass has met the file's colours passes after a rewind
// must agree, and a whole load draws every frame onto small canvases.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "animation_target.h"
#include "fuzz_draw.h"
#include "graphics/anim/animation_file.h"
#include "graphics/canvas/canvas8.h"

namespace {

// Frames above this many pixels are only opened: decoding them takes long
// without reaching code the small ones do not.
constexpr int32_t largestDecodedFrame = 1 << 22;

void drawFrame(const graphics::RasterInfo& frame) {
    static uint8_t pixels[48 * 40];
    graphics::RasterInfo target(pixels, graphics::PixelFormat::Indexed8, 0, 48, 40);
    graphics::Canvas8 canvas(target);
    canvas.drawImageClipped(frame, -3, -2);
    canvas.drawImageClipped(frame, 40, 35);
}

struct Pass {
    bool ok = true;
    uint32_t sum = 0;  // of every pixel of every frame read
    bool operator==(const Pass&) const = default;
};

Pass readAll(graphics::AnimCodec& codec, std::vector<uint8_t>& buffer) {
    Pass pass;
    for (int i = 0; i < codec.frameCount; ++i) {
        graphics::RasterImage frame;
        const bool own = i % 2 == 0;
        if (codec.readFrameImage(frame, own ? nullptr : buffer.data()) != graphics::ErrorCode::Ok) {
            if (frame.pixels != nullptr) std::abort();  // a failed read hands out nothing
            pass.ok = false;
            return pass;
        }
        if (frame.width != codec.width || frame.height != codec.height || frame.transparent != 1 ||
            frame.size != codec.maxFrameSize || frame.palette != nullptr) {
            std::abort();
        }
        for (int32_t k = 0; k < frame.size; ++k) pass.sum = pass.sum * 31 + frame.pixels[k];
        drawFrame(frame);
        if (own) graphics::RasterInfo::freePixels(frame.pixels);
    }
    return pass;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    graphics::AnimCodec* codec = graphics::openAnimationMemory(data, size, graphics::extensionCode("FLC"), result);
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
    // A colour chunk after a picture changes how later passes replace zeros;
    // from the second pass on the colours are fixed.
    const Pass second = readAll(*codec, buffer);
    codec->rewindFrames();
    if (!(readAll(*codec, buffer) == second) || first.ok != second.ok) std::abort();
    graphics::RasterInfo past;
    if (first.ok && codec->readFrame(past, nullptr) != graphics::ErrorCode::LimitExceeded) std::abort();
    const bool loadable = fuzzing::loadable(*codec);
    delete codec;
    if (loadable) fuzzing::loadAndDraw(data, size, graphics::extensionCode("FLC"));
    return 0;
}
