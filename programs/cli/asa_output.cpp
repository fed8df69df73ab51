// ASA output of cut and pack.
#include "programs/cli/asa_output.h"

#include <memory>

#include "graphics/anim/animation_file.h"
#include "programs/cli/pictures.h"

namespace palette8_cli {

using graphics::ErrorCode;

int32_t frameTimeFromMs(long ms) { return static_cast<int32_t>((ms * 256 + 500) / 1000); }

void stateStoredSpeed(std::ostream& out, const std::string& name, long ms) {
    const int32_t stored = frameTimeFromMs(ms);
    if (int64_t{stored} * 1000 == int64_t{ms} * 256) return;
    out << name << ": " << ms << " ms per frame stored as the nearest ASA speed, "
        << speedText({static_cast<uint32_t>(stored), 256}) << '\n';
}

namespace {

// One animation holds frames of one pixel format; the writer would take a
// file with the frames before a refused one, so they are all checked first.
bool framesFit(const graphics::ImageList& list) {
    const graphics::RasterImage* first = list.imageAt(0);
    if (first == nullptr) return false;
    for (int i = 0; list.imageAt(i) != nullptr; ++i) {
        const graphics::RasterImage& frame = *list.imageAt(i);
        if (frame.format != first->format || frame.pixels == nullptr ||
            frame.format == graphics::PixelFormat::RunPacked8) {
            return false;
        }
    }
    return true;
}

}  // namespace

ErrorCode writeAsa(const std::string& name, const graphics::ImageList& list, int32_t frameTime,
                   const graphics::Palette* colours, bool packed) {
    if (!framesFit(list)) return ErrorCode::BadFormat;
    if (packed) {
        return colours != nullptr ? graphics::saveAnimation(name.c_str(), list, frameTime, *colours)
                                  : graphics::saveAnimation(name.c_str(), list, frameTime);
    }
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(name.c_str(), false, result));
    if (codec == nullptr) return result;
    codec->frameTime = frameTime;
    if (colours != nullptr) {
        codec->setPalette(colours->colours);
        if (codec->palette == nullptr) result = ErrorCode::OutOfMemory;
    }
    for (int i = 0; result == ErrorCode::Ok && list.imageAt(i) != nullptr; ++i) {
        result = codec->writeFrameImage(*list.imageAt(i), false);
    }
    // A failed write leaves the temporary file incomplete, and finishing it then
    // removes it instead of putting it in place.
    const ErrorCode finished = codec->finishWriting();
    return result != ErrorCode::Ok ? result : finished;
}

}  // namespace palette8_cli
