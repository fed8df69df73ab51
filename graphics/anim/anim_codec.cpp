// What every animation codec shares: the palette it owns and the stream it closes.
#include "graphics/anim/anim_codec.h"

#include <new>

#include "graphics/core/failure_reason.h"
#include "graphics/imagefiles/replacing_file.h"

namespace graphics {

AnimCodec::~AnimCodec() {
    delete replacement_;  // removes a temporary file never put in place
    delete palette;
    if (file != nullptr) std::fclose(file);
}

void AnimCodec::rewindFrames() { frameIndex = 0; }

uint8_t* AnimCodec::allocFrame(int64_t size, ErrorCode& failure) {
    // The budget test comes before allocation, so a refused frame costs nothing: with 1000 bytes
    // left, a 600-byte frame leaves 400 and a second one is refused with the 400 intact. A frame
    // of exactly the remaining size still fits.
    if (frameMemoryLeft >= 0 && size > frameMemoryLeft) {
        failure = failWith(ErrorCode::LimitExceeded, "frame %d would pass the memory limit of the animation's frames",
                           frameIndex + 1);
        return nullptr;
    }
    uint8_t* pixels = RasterInfo::allocPixels(static_cast<int32_t>(size));
    if (pixels == nullptr) {
        failure = failWith(ErrorCode::OutOfMemory, "not enough memory for frame %d", frameIndex + 1);
        return nullptr;
    }
    // Charged only once the memory exists; the test keeps a negative value, which means no bound,
    // from changing.
    if (frameMemoryLeft >= 0) frameMemoryLeft -= size;
    return pixels;
}

ErrorCode AnimCodec::finishWriting() { return ErrorCode::Ok; }

void AnimCodec::replaceWhenFinished(ReplacingFile* target) {
    delete replacement_;
    replacement_ = target;
}

void AnimCodec::abandonWriting() {
    delete replacement_;
    replacement_ = nullptr;
    abandoned_ = true;
}

ErrorCode AnimCodec::settleReplacement(bool complete) {
    // Tested first because abandonWriting also clears replacement_: the next line alone would
    // report a complete but abandoned save as Ok.
    if (abandoned_) return ErrorCode::WriteError;
    if (replacement_ == nullptr) return complete ? ErrorCode::Ok : ErrorCode::WriteError;
    // An incomplete file never reaches commit, so whatever the name held before stays.
    const bool placed = complete && replacement_->commit();
    delete replacement_;
    replacement_ = nullptr;
    return placed ? ErrorCode::Ok : ErrorCode::WriteError;
}

void AnimCodec::setPalette(const ColourTriple* colours) {
    if (reading) return;
    if (palette == nullptr) {
        palette = new (std::nothrow) Palette;
        // Nothing is returned here; a caller that needs the colours must check palette for null
        // afterwards, as saveFrames does.
        if (palette == nullptr) return;
    }
    palette->setColours(colours, 0, 256);
}

}  // namespace graphics
