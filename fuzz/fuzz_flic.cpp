// Fuzz target for the FLIC reader, from memory: any bytes must read or fail
// cleanly, every frame handed out must be a whole transparent frame of the
// header's size, every pass after a rewind must agree, frames that read must
// skip, and a whole load draws every frame onto small canvases.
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
    // Every pass decodes alike, a colour chunk after a picture included.
    const Pass second = readAll(*codec, buffer);
    codec->rewindFrames();
    if (!(readAll(*codec, buffer) == second) || !(first == second)) std::abort();
    // Skipping checks what reading checks of a frame, short of its pictures.
    codec->rewindFrames();
    for (int i = 0; first.ok && i < codec->frameCount; ++i) {
        graphics::RasterImage skipped;
        if (codec->skipFrame(skipped) != graphics::ErrorCode::Ok || skipped.pixels != nullptr) std::abort();
    }
    graphics::RasterInfo past;
    if (first.ok && codec->readFrame(past, nullptr) != graphics::ErrorCode::LimitExceeded) std::abort();
    const bool loadable = fuzzing::loadable(*codec);
    delete codec;
    if (loadable) fuzzing::loadAndDraw(data, size, graphics::extensionCode("FLC"));
    return 0;
}
