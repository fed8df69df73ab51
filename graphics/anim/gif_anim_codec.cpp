// Reading animated GIF files frame by frame, and the codec's set-up.
#include "graphics/anim/gif_anim_codec.h"

#include <cstring>
#include <new>

namespace graphics {

// Opens an animated GIF for reading and hands out its frames in order. The constructor has
// GifFrames go through input and takes the size, depth, frame count and palette from it. After
// that readFrame and skipFrame each ask the same GifFrames for the next composed frame and advance
// frameIndex, so either one uses up a frame. For writing, the constructor checks only that there
// is a file.
GifAnimCodec::GifAnimCodec(const ByteSource& source, bool reading_, ErrorCode& result) : AnimCodec(source, reading_) {
    if (!reading) {
        result = file != nullptr ? ErrorCode::Ok : ErrorCode::WriteError;
        return;
    }
    if (!input.readable()) {
        result = ErrorCode::ReadError;
        return;
    }
    frames_.reset(new (std::nothrow) GifFrames(input));
    if (frames_ == nullptr) {
        result = ErrorCode::OutOfMemory;
        return;
    }
    result = frames_->open(false);
    if (result != ErrorCode::Ok) return;
    width = frames_->size.width;
    height = frames_->size.height;
    bitDepth = frames_->format == PixelFormat::Indexed8 ? 8 : 24;
    frameCount = static_cast<int16_t>(frames_->frameCount);
    // Hundredths of a second to 1/256 s, rounded.
    frameTime = (int32_t{frames_->firstDelay} * 256 + 50) / 100;
    maxFrameSize = frames_->size.size;
    if (frames_->format == PixelFormat::Indexed8) {
        palette = new (std::nothrow) Palette;
        if (palette == nullptr) {
            result = ErrorCode::OutOfMemory;
            return;
        }
        palette->setColours(frames_->colours, 0, 256);
    }
}

// Does nothing when reading or after an explicit finishWriting. The result is dropped here, so a
// caller who needs it must call finishWriting first.
GifAnimCodec::~GifAnimCodec() { finishWriting(); }

ErrorCode GifAnimCodec::readFrame(RasterInfo& out, uint8_t* buffer) {
    if (!reading || frames_ == nullptr) return ErrorCode::ReadError;
    if (frameIndex >= frameCount) return ErrorCode::LimitExceeded;
    const RasterInfo* frame = nullptr;
    const ErrorCode composed = frames_->next(frame, lastDelay);
    if (composed != ErrorCode::Ok) return composed;
    ErrorCode failure = ErrorCode::OutOfMemory;
    uint8_t* pixels = buffer != nullptr ? buffer : allocFrame(frame->size, failure);
    if (pixels == nullptr) return failure;
    // The composed pixels stay with frames_, so the caller gets a copy; a buffer passed in must
    // hold frame->size bytes.
    std::memcpy(pixels, frame->pixels, static_cast<size_t>(frame->size));
    out = *frame;
    out.pixels = pixels;
    out.palette = palette;
    ++frameIndex;
    return ErrorCode::Ok;
}

ErrorCode GifAnimCodec::skipFrame(RasterImage& out) {
    if (!reading || frames_ == nullptr) return ErrorCode::ReadError;
    if (frameIndex >= frameCount) return ErrorCode::LimitExceeded;
    const RasterInfo* frame = nullptr;
    const ErrorCode composed = frames_->next(frame, lastDelay);
    if (composed != ErrorCode::Ok) return composed;
    out = RasterImage(*frame);
    // out describes the frame but must not point at pixels.
    out.pixels = nullptr;
    out.palette = palette;
    ++frameIndex;
    return ErrorCode::Ok;
}

ErrorCode GifAnimCodec::readFrameImage(RasterImage& out, uint8_t* buffer) {
    RasterInfo frame;
    const ErrorCode result = readFrame(frame, buffer);
    if (result == ErrorCode::Ok) out = RasterImage(frame);
    return result;
}

void GifAnimCodec::rewindFrames() {
    AnimCodec::rewindFrames();
    // If the restart fails the decoder is dropped, and the null checks in readFrame and skipFrame
    // then answer ReadError.
    if (reading && frames_ != nullptr && frames_->rewind() != ErrorCode::Ok) frames_.reset();
}

}  // namespace graphics
