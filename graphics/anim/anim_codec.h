// Base of the animation codecs: one open file, its animation header, and frames
// read or written one at a time in order.
#pragma once

#include <cstdint>
#include <cstdio>

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace graphics {

class ReplacingFile;

// A codec lives for one pass over one file. Made for reading, its header fields
// have been read and it stands at the first frame; made for writing, it has
// written a placeholder and takes frames in order. The header fields describe
// the file as a whole; frames may still differ in size and format.
class AnimCodec {
public:
    // The codec owns the stream and closes it when it is destroyed.
    AnimCodec(const ByteSource& source, bool forReading)
        : file(source.file), input(source), reading(forReading ? 1 : 0) {}
    // Destroys palette and closes the file.
    virtual ~AnimCodec();

    AnimCodec(const AnimCodec&) = delete;
    AnimCodec& operator=(const AnimCodec&) = delete;

    // Read the frame at frameIndex and advance. With a null buffer the frame gets
    // new pixel memory (RasterInfo::allocPixels) that belongs to the caller;
    // a buffer given must hold maxFrameSize bytes. Past the last frame:
    // LimitExceeded. A frame comes back in the format it is stored in, and its
    // palette is the codec's (which goes away with the codec).
    virtual ErrorCode readFrame(RasterInfo& out, uint8_t* buffer) = 0;
    virtual ErrorCode readFrameImage(RasterImage& out, uint8_t* buffer) = 0;
    // Moves past the frame at frameIndex without decoding its pixels: out
    // describes the frame as readFrameImage would hand it out (sizes, format,
    // hot spot, transparency) with no pixels and no palette. What the frame's
    // headers claim is checked as readFrameImage checks it; its pixel data
    // are not, so a frame skipped may still fail to read. Costs the frame's
    // bytes, never its pixels.
    virtual ErrorCode skipFrame(RasterImage& out) = 0;
    // Starts the frames over from the first.
    virtual void rewindFrames();
    // Append a frame; compress asks for the packed form where the codec has one.
    virtual ErrorCode writeFrame(const RasterInfo& frame, bool compress) = 0;
    virtual ErrorCode writeFrameImage(const RasterImage& frame, bool compress) = 0;
    // Completes a file being written and reports whether all of it reached the
    // disk; the destructor does the same for a codec not finished by then, but
    // cannot report. Reading codecs, and later calls, give Ok.
    virtual ErrorCode finishWriting();

    // Saves through a temporary file (as openAnimation does for writing): the
    // codec takes target over and, once writing is finished, puts the file in
    // place when all of it was written and removes it otherwise.
    void replaceWhenFinished(ReplacingFile* target);
    // Gives a save up: its temporary file is removed at once, finishing it is
    // WriteError and an existing file keeps its place.
    void abandonWriting();

    // The colours to store with a file being written (256 triples, blue, green,
    // red); ignored when reading.
    void setPalette(const ColourTriple* colours);

    // The animation header, stored as one block in that order by ASA files.
    int16_t width = 0;
    int16_t height = 0;
    int16_t bitDepth = 0;      // 8 (palette indices), 15 (Rgb555) or 24 (Bgr24)
    int16_t frameCount = 0;    // frames that can be read, or that have been written
    int32_t frameTime = 0;     // seconds per frame with 8 fraction bits
    int32_t maxFrameSize = 0;  // largest pixel-data size of any one frame, in bytes

    Palette* palette = nullptr;  // the animation's colours, or null; owned
    int16_t frameIndex = 0;      // next frame to read or write
    // Bytes of pixel memory that frames read without a buffer may still take;
    // negative for no bound. A frame that would pass it is LimitExceeded
    // before anything is allocated for it.
    int64_t frameMemoryLeft = -1;

protected:
    // Settles a save through a temporary file, given whether the file is
    // complete: WriteError when it is not or cannot be put in place, else Ok
    // (also when there is no temporary file).
    ErrorCode settleReplacement(bool complete);
    bool writingAbandoned() const { return abandoned_; }
    // New pixel memory for a frame read without a buffer, counted against
    // frameMemoryLeft; null with LimitExceeded or OutOfMemory in failure.
    uint8_t* allocFrame(int64_t size, ErrorCode& failure);

    std::FILE* file;
    ByteSource input;  // what reading takes its bytes from
    uint8_t reading;

private:
    ReplacingFile* replacement_ = nullptr;  // owned; set for saves through a temporary file
    bool abandoned_ = false;
};

}  // namespace graphics
