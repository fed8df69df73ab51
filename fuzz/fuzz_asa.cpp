// Fuzz target for the ASA reader, from memory: any bytes must load or fail
// cleanly, every frame handed out must be safe to draw, packed ones through the
// row decoder, and a whole load draws every frame onto small canvases.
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
#include "graphics/core/rect.h"
#include "graphics/core/run_decoder.h"

namespace {

// Decodes every row of a packed frame into a buffer of exactly its width, and
// draws it whole, clipped across two corners and scaled onto a small canvas.
void drawPacked(const graphics::RasterInfo& frame) {
    std::vector<uint8_t> row(static_cast<size_t>(frame.width));
    graphics::RunDecoder decoder{frame.pixels, frame.width, 0};
    for (int y = 0; y < frame.height; ++y) decoder.decodeRow(row.data());
    if (!decoder.atEnd()) std::abort();  // a checked frame ends right after its rows

    static uint8_t pixels[48 * 40];
    graphics::RasterInfo target(pixels, graphics::PixelFormat::Indexed8, 0, 48, 40);
    graphics::Canvas8 canvas(target);
    if (frame.width <= 48 && frame.height <= 40) canvas.drawImage(frame, 0, 0);
    canvas.drawImageClipped(frame, -3, -2);
    canvas.drawImageClipped(frame, 40, 35);
    canvas.drawImageScaled(frame, graphics::Rect{-5, -7, 53, 31});
}

void touchUnpacked(const graphics::RasterInfo& frame) {
    const int rowBytes = graphics::bytesPerPixel(frame.format) * frame.width;
    volatile uint8_t sum = 0;
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* p = frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch;
        sum = static_cast<uint8_t>(sum + p[0] + p[rowBytes - 1]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    graphics::AnimCodec* codec = graphics::openAnimationMemory(data, size, graphics::extensionCode("ASA"), result);
    if (codec == nullptr) {
        if (result == graphics::ErrorCode::Ok) std::abort();
        return 0;
    }
    // Odd frames go into a caller's buffer of the size the header promises.
    std::vector<uint8_t> buffer(static_cast<size_t>(codec->maxFrameSize));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < codec->frameCount; ++i) {
            graphics::RasterImage frame;
            const bool own = i % 2 == 0;
            if (codec->readFrameImage(frame, own ? nullptr : buffer.data()) != graphics::ErrorCode::Ok) {
                if (frame.pixels != nullptr) std::abort();  // a failed read hands out nothing
                break;
            }
            if (frame.format == graphics::PixelFormat::RunPacked8) {
                drawPacked(frame);
            } else {
                touchUnpacked(frame);
            }
            if (own) graphics::RasterInfo::freePixels(frame.pixels);
        }
        codec->rewindFrames();
    }
    const bool loadable = fuzzing::loadable(*codec);
    delete codec;
    if (loadable) fuzzing::loadAndDraw(data, size, graphics::extensionCode("ASA"));
    return 0;
}
