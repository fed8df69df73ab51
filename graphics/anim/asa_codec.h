// ASA animation files, the library's own format, read and written: an 18-byte
// header, a 768-byte colour table when the first frame is 8-bit, then frames,
// each a 24-byte record and its pixel data. 8-bit frames may be stored packed
// (RunPacked8) and come back packed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "graphics/anim/anim_codec.h"
#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

class ByteReader;

class AsaCodec : public AnimCodec {
public:
    // Takes over the open stream. Reading: reads and checks the header and
    // colour table. Writing: writes a placeholder header of zeros, so that the
    // file reads as unfinished until finishWriting (or the destructor) rewrites
    // it through fileName. The outcome goes to result; a codec whose result is
    // not Ok is only fit to be destroyed.
    AsaCodec(const char* fileName, const ByteSource& source, bool reading, ErrorCode& result);
    ~AsaCodec() override;

    // Frames are checked before they are handed out: a record that does not
    // describe its data, or packed data that would not decode to exactly its
    // rows, is BadFormat; more pixels than largestPicture() is LimitExceeded;
    // data past the end of the file is ReadError.
    ErrorCode readFrame(RasterInfo& out, uint8_t* buffer) override;
    ErrorCode readFrameImage(RasterImage& out, uint8_t* buffer) override;
    // The record is checked as readFrameImage checks it; packed data are not.
    ErrorCode skipFrame(RasterImage& out) override;
    void rewindFrames() override;
    // Indexed8, Rgb555 and Bgr24 frames; with compress an Indexed8 frame is
    // stored packed when that is shorter. Other formats (RunPacked8 included)
    // are BadFormat.
    ErrorCode writeFrame(const RasterInfo& frame, bool compress) override;
    ErrorCode writeFrameImage(const RasterImage& frame, bool compress) override;
    // Closes the stream, then reopens the file by name ("r+b") to write the
    // magic, the header and the colour table. After a failed write the
    // placeholder stays, so a damaged file is never taken for a complete one.
    ErrorCode finishWriting() override;

private:
    ErrorCode readHeader();
    ErrorCode readRecord(RasterImage& frame);
    ErrorCode writePlaceholder();
    ErrorCode writeFinalHeader(std::FILE* target);
    ErrorCode checkFrameToWrite(const RasterImage& frame) const;
    ErrorCode fail(ErrorCode code);

    char* fileName = nullptr;  // owned copy
    std::unique_ptr<ByteReader> reader_;
    bool writeFailed_ = false;
    bool finished_ = false;
};

}  // namespace graphics
