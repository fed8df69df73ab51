// Animated GIF files. Reading gives every frame whole, composed onto the
// logical screen as the images' disposal methods say: Indexed8 with the
// codec's palette when all images share their colours and transparent index
// (that entry black, transparency laid over black), else Bgr24. frameTime is
// the first image's delay. Writing takes Indexed8 (or RunPacked8) frames no
// larger than the first, stores one 256-colour table, every frame's delay as
// frameTime, and transparent frames with index 0 as their transparent index.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/anim/anim_codec.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/gif_frames.h"

namespace graphics {

class GifAnimCodec : public AnimCodec {
public:
    // Takes over the open stream. Reading passes over the whole file once to
    // count and check its images (limits as GifFrames::open) and stands at the
    // first frame. Writing writes nothing until the first frame.
    GifAnimCodec(const ByteSource& source, bool reading, ErrorCode& result);
    ~GifAnimCodec() override;

    ErrorCode readFrame(RasterInfo& out, uint8_t* buffer) override;
    ErrorCode readFrameImage(RasterImage& out, uint8_t* buffer) override;
    // A frame's description without pixels. GIF frames are composed from all
    // the images before them, so this decodes as readFrame does; only the
    // copy out is saved.
    ErrorCode skipFrame(RasterImage& out) override;
    void rewindFrames() override;
    ErrorCode writeFrame(const RasterInfo& frame, bool compress) override;
    ErrorCode writeFrameImage(const RasterImage& frame, bool compress) override;
    // Writes the trailer and puts the file in place; WriteError without frames.
    ErrorCode finishWriting() override;

    // The delay of the frame read last, in hundredths of a second.
    uint16_t lastDelay = 0;

private:
    std::unique_ptr<GifFrames> frames_;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace graphics
