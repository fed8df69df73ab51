// What every animation codec shares: the palette it owns and the stream it closes.
#include "graphics/anim/anim_codec.h"

#include <new>

#include "graphics/imagefiles/replacing_file.h"

namespace graphics {

AnimCodec::~AnimCodec() {
    delete replacement_;  // removes a temporary file never put in place
    delete palette;
    if (file != nullptr) std::fclose(file);
}

void AnimCodec::rewindFrames() { frameIndex = 0; }

ErrorCode AnimCodec::finishWriting() { return ErrorCode::Ok; }

void AnimCodec::replaceWhenFinished(ReplacingFile* target) {
    delete replacement_;
    replacement_ = target;
}

ErrorCode AnimCodec::settleReplacement(bool complete) {
    if (replacement_ == nullptr) return complete ? ErrorCode::Ok : ErrorCode::WriteError;
    const bool placed = complete && replacement_->commit();
    delete replacement_;
    replacement_ = nullptr;
    return placed ? ErrorCode::Ok : ErrorCode::WriteError;
}

void AnimCodec::setPalette(const ColourTriple* colours) {
    if (reading) return;
    if (palette == nullptr) {
        palette = new (std::nothrow) Palette;
        if (palette == nullptr) return;
    }
    palette->setColours(colours, 0, 256);
}

}  // namespace graphics
