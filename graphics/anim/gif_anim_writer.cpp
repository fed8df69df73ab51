// Writing animated GIF files: the screen and colours with the first frame,
// then one image per frame, the trailer when the file is finished.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/anim/gif_anim_codec.h"
#include "graphics/core/byte_writer.h"
#include "graphics/core/run_decoder.h"
#include "graphics/imagefiles/gif_writing.h"
#include "graphics/imagefiles/picture_colours.h"

namespace graphics {

// Appends frames to an animated GIF and closes it. The first frame fixes the screen size and
// colour table and writes the header parts; each frame then adds a control block and an image. A
// coding or write error sets failed_, which blocks further frames and makes finishWriting treat
// the file as incomplete.
ErrorCode GifAnimCodec::writeFrame(const RasterInfo& frame, bool compress) {
    return writeFrameImage(RasterImage(frame), compress);
}

ErrorCode GifAnimCodec::writeFrameImage(const RasterImage& frame, bool) {
    if (reading || file == nullptr || finished_ || failed_) return ErrorCode::WriteError;
    const bool packed = frame.format == PixelFormat::RunPacked8;
    // The pitch is checked for plain rows only, since packed rows have no fixed length.
    if ((frame.format != PixelFormat::Indexed8 && !packed) || frame.pixels == nullptr || frame.width <= 0 ||
        frame.height <= 0 || (!packed && frame.pitch < frame.width)) {
        return ErrorCode::BadFormat;
    }
    if (frameIndex > 0 && (frame.width > width || frame.height > height)) return ErrorCode::BadFormat;
    // Keeps the count within a signed 16-bit number, at most 32767 frames.
    if (frameIndex == INT16_MAX) return ErrorCode::LimitExceeded;

    RasterInfo indices = frame;
    if (packed) {
        indices = RasterInfo(nullptr, PixelFormat::Indexed8, 0, frame.width, frame.height);
        if (indices.pixels == nullptr) return ErrorCode::OutOfMemory;
        // Pixels that the packets do not cover stay 0.
        std::memset(indices.pixels, 0, static_cast<size_t>(indices.size));
        RunDecoder decoder{frame.pixels, frame.width, 0};
        decoder.decodeRows(indices.pixels, indices.pitch, indices.height);
    }
    ByteWriter writer(file);
    if (frameIndex == 0) {
        width = frame.width;
        height = frame.height;
        bitDepth = 8;
        ColourTriple colours[256];
        if (palette != nullptr) {
            std::memcpy(colours, palette->colours, sizeof colours);
        } else {
            if (pictureColours(frame, colours) != ErrorCode::Ok) return ErrorCode::BadFormat;
        }
        writeGifScreen(writer, width, height, colours, true);
        writeGifLooping(writer);
    }
    GifControl control;
    // Turns 1/256 s back into hundredths, rounded: a frameTime of 26 gives 2728 / 256 = 10.
    const int32_t delay = (frameTime * 100 + 128) / 256;
    control.delay = static_cast<uint16_t>(delay < 0 ? 0 : delay > UINT16_MAX ? UINT16_MAX : delay);
    // A transparent frame shows alone over an empty screen, as it is drawn.
    control.disposal = frame.transparent != 0 ? 2 : 1;
    control.transparentIndex = frame.transparent != 0 ? 0 : -1;
    const bool coded = writeGifImage(writer, indices, &control);
    // Freed before the result is looked at, so both outcomes release the unpacked copy.
    if (packed) RasterInfo::freePixels(indices.pixels);
    if (!coded) {
        // Part of the image may already be in the file, so nothing more can follow it.
        failed_ = true;
        return ErrorCode::OutOfMemory;
    }
    if (!writer.ok()) {
        failed_ = true;
        return ErrorCode::WriteError;
    }
    ++frameIndex;
    frameCount = frameIndex;
    if (int32_t{width} * height > maxFrameSize) maxFrameSize = int32_t{width} * height;
    return ErrorCode::Ok;
}

ErrorCode GifAnimCodec::finishWriting() {
    if (reading || finished_) return ErrorCode::Ok;
    // Set before the work, so a second call, such as the destructor's, neither writes nor closes
    // again and answers Ok.
    finished_ = true;
    bool complete = file != nullptr && !failed_ && frameCount > 0 && !writingAbandoned();
    if (complete) {
        ByteWriter writer(file);
        writeGifTrailer(writer);
        complete = writer.finish();
    }
    // Closing flushes buffered bytes and can fail itself, so its result counts too. The file is
    // closed even when incomplete, before settleReplacement learns the outcome.
    if (file != nullptr && std::fclose(file) != 0) complete = false;
    file = nullptr;
    return settleReplacement(complete);
}

}  // namespace graphics
