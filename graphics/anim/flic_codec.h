// FLIC animations (FLI, FLC and CEL files), read only. Every frame comes back
// as a self-contained transparent overlay: the pixels its data sets, all others
// 0, with pixel values 0 from the file replaced by the colour nearest to colour 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "graphics/anim/anim_codec.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

class ByteReader;

class FlicCodec : public AnimCodec {
public:
    // Takes over the open stream. Reading: reads and checks the header and
    // stands at the first frame; a frame of more pixels than largestPicture()
    // is LimitExceeded. Writing is not offered: result is WriteError.
    // A codec whose result is not Ok is only fit to be destroyed.
    FlicCodec(const ByteSource& source, bool reading, ErrorCode& result);
    ~FlicCodec() override;

    // Indexed8 frames of the header's size, transparent, without palette (the
    // codec's palette is the first colour chunk of the file). A frame or chunk
    // whose sizes do not fit what holds it, or whose data end before its
    // picture, is BadFormat; a file that ends inside a header is ReadError.
    // A frame of more than 8 picture chunks is LimitExceeded: each one redraws
    // the whole frame, so they must not repeat without bound.
    ErrorCode readFrame(RasterInfo& out, uint8_t* buffer) override;
    ErrorCode readFrameImage(RasterImage& out, uint8_t* buffer) override;
    // The frame's headers and chunk sizes are checked as readFrame checks them
    // and its colours taken, but no picture chunk is decoded.
    ErrorCode skipFrame(RasterImage& out) override;
    // Also forgets the colours met so far: every pass decodes the frames alike.
    void rewindFrames() override;
    ErrorCode writeFrame(const RasterInfo& frame, bool compress) override;
    ErrorCode writeFrameImage(const RasterImage& frame, bool compress) override;

    int32_t firstFrameOffset = 0;  // file offset of the first frame
    // The header's time per frame, exactly: speed units of 1/speedUnitsPerSecond
    // second (FLI counts 1/70 s, FLC milliseconds). frameTime is its rounding.
    uint32_t speed = 0;
    int32_t speedUnitsPerSecond = 0;
    // The palette index that stands in for decoded colour 0; 0 until a colour
    // chunk has been read in this pass.
    uint8_t zeroSubstitute = 0;
    // Picture chunks in the frame last read or skipped; 0: it is wholly transparent.
    int pictureChunks = 0;

private:
    ErrorCode readHeader();
    // Reads the frame at the position and checks its chunks; with a frame,
    // decodes the picture chunks into it.
    ErrorCode walkFrame(RasterInfo* frame);

    std::unique_ptr<ByteReader> reader_;
    std::unique_ptr<uint8_t[]> frameBytes_;  // the current frame's chunks, reused
    int64_t frameBytesCapacity_ = 0;
    bool coloursSeen_ = false;  // a colour chunk has been taken in this pass
};

}  // namespace graphics
