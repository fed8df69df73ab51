// What every animation codec shares: the palette it owns and the stream it closes.
#include "graphics/anim/anim_codec.h"

#include <new>

namespace graphics {

AnimCodec::~AnimCodec() {
    delete palette;
    if (file != nullptr) std::fclose(file);
}

void AnimCodec::rewindFrames() { frameIndex = 0; }

ErrorCode AnimCodec::finishWriting() { return ErrorCode::Ok; }

void AnimCodec::setPalette(const ColourTriple* colours) {
    if (reading) return;
    if (palette == nullptr) {
        palette = new (std::nothrow) Palette;
        if (palette == nullptr) return;
    }
    palette->setColours(colours, 0, 256);
}

}  // namespace graphics
