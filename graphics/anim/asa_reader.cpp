// Reading ASA files: the header and colour table, then frames one by one, each
// checked against its record before it is handed out.
#include <cstring>
#include <new>

#include "graphics/anim/asa_codec.h"
#include "graphics/anim/asa_layout.h"
#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/run_decoder.h"

namespace graphics {
namespace {

// The least a frame can take in the file: its record and one byte of pixels.
constexpr int64_t smallestFrame = asa::recordSize + 1;

bool isKnownBitDepth(int16_t bitDepth, int16_t frameCount) {
    // A writer that was given no frame leaves the depth at 0.
    return bitDepth == 8 || bitDepth == 15 || bitDepth == 24 || (bitDepth == 0 && frameCount == 0);
}

bool isStoredFormat(PixelFormat format) {
    return format == PixelFormat::Indexed8 || format == PixelFormat::Rgb555 || format == PixelFormat::Bgr24 ||
           format == PixelFormat::RunPacked8;
}

// The record's sizes against its format and the largest picture, before
// anything is read for it. Unpacked rows are stored tight; packed frames must
// fit the row buffer the packed draws unpack into.
ErrorCode checkRecord(const RasterImage& frame) {
    if (!isStoredFormat(frame.format)) {
        return failWith(ErrorCode::BadFormat, "ASA frame of pixel format %d is not one a file can store",
                        static_cast<int>(frame.format));
    }
    if (frame.size <= 0)
        return failWith(ErrorCode::BadFormat, "ASA frame claims %d bytes", static_cast<int>(frame.size));
    const bool packed = frame.format == PixelFormat::RunPacked8;
    RasterInfo unpacked;
    const ErrorCode sized =
        describePicture(packed ? PixelFormat::Indexed8 : frame.format, frame.width, frame.height, 0, unpacked);
    if (sized != ErrorCode::Ok) return sized;
    if (packed) {
        if (frame.width <= rowBufferSize) return ErrorCode::Ok;
        return failWith(ErrorCode::BadFormat, "ASA packed frame %d pixels wide is wider than %d",
                        static_cast<int>(frame.width), static_cast<int>(rowBufferSize));
    }
    if (frame.pitch == unpacked.pitch && frame.size == unpacked.size) return ErrorCode::Ok;
    return failWith(ErrorCode::BadFormat, "ASA frame of %d x %d claims rows of %d and %d bytes, not %d and %d",
                    static_cast<int>(frame.width), static_cast<int>(frame.height), static_cast<int>(frame.pitch),
                    static_cast<int>(frame.size), static_cast<int>(unpacked.pitch), static_cast<int>(unpacked.size));
}

}  // namespace

ErrorCode AsaCodec::readHeader() {
    if (!input.readable()) return ErrorCode::ReadError;
    reader_.reset(new (std::nothrow) ByteReader(input));
    if (reader_ == nullptr) return ErrorCode::OutOfMemory;
    uint8_t raw[asa::headerSize];
    if (!reader_->seek(0) || !reader_->read(raw, sizeof raw)) {
        return failWith(ErrorCode::ReadError, "ASA header needs %d bytes, the file has %lld",
                        static_cast<int>(sizeof raw), static_cast<long long>(reader_->length()));
    }
    if (raw[0] != asa::magic0 || raw[1] != asa::magic1) {
        return failWith(ErrorCode::BadFormat, "ASA files start with bytes %d %d, this one with %d %d", asa::magic0,
                        asa::magic1, raw[0], raw[1]);
    }
    uint8_t header[asa::animHeaderSize];
    std::memcpy(header, raw + 2, sizeof header);
    asa::decodeAnimHeader(header, *this);
    if (frameCount < 0 || maxFrameSize < 0) {
        return failWith(ErrorCode::BadFormat, "ASA header claims %d frames of at most %d bytes",
                        static_cast<int>(frameCount), static_cast<int>(maxFrameSize));
    }
    if (!isKnownBitDepth(bitDepth, frameCount)) {
        return failWith(ErrorCode::BadFormat, "ASA bit depth %d is not 8, 15 or 24", static_cast<int>(bitDepth));
    }
    if (bitDepth == 8) {
        ColourTriple colours[256];
        static_assert(sizeof colours == asa::colourTableSize);
        if (!reader_->read(colours, sizeof colours))
            return failWith(ErrorCode::ReadError, "ASA colour table is cut short");
        // Without memory for the colours the frames can still be read.
        palette = new (std::nothrow) Palette;
        if (palette != nullptr) palette->setColours(colours, 0, 256);
    }
    // A header claiming more than the file can hold is a short file: caught
    // here, it never sizes an image list or a caller's frame buffer.
    const int64_t remaining = reader_->remaining();
    if (frameCount * smallestFrame > remaining || maxFrameSize > remaining) {
        return failWith(ErrorCode::ReadError, "ASA claims %d frame%s of up to %d bytes but the file has %lld left",
                        static_cast<int>(frameCount), frameCount == 1 ? "" : "s", static_cast<int>(maxFrameSize),
                        static_cast<long long>(remaining));
    }
    return ErrorCode::Ok;
}

// Reads the frame's record at the position and checks it against the file,
// leaving the position at the frame's pixel data.
ErrorCode AsaCodec::readRecord(RasterImage& frame) {
    if (!reading || reader_ == nullptr) return ErrorCode::ReadError;
    if (frameIndex >= frameCount) return ErrorCode::LimitExceeded;
    uint8_t raw[asa::recordSize];
    if (!reader_->read(raw, sizeof raw)) {
        return failWith(ErrorCode::ReadError, "ASA frame %d record is cut short", static_cast<int>(frameIndex) + 1);
    }
    frame = asa::decodeRecord(raw);
    const ErrorCode described = checkRecord(frame);
    if (described != ErrorCode::Ok) return described;
    if (frame.size > reader_->remaining()) {
        return failWith(ErrorCode::ReadError, "frame %d claims %d bytes but the file has %lld left",
                        static_cast<int>(frameIndex) + 1, static_cast<int>(frame.size),
                        static_cast<long long>(reader_->remaining()));
    }
    // A caller's buffer holds maxFrameSize bytes; no frame may need more.
    if (frame.size > maxFrameSize) {
        return failWith(ErrorCode::BadFormat, "ASA frame %d of %d bytes is larger than the header's largest, %d",
                        static_cast<int>(frameIndex) + 1, static_cast<int>(frame.size), static_cast<int>(maxFrameSize));
    }
    return ErrorCode::Ok;
}

ErrorCode AsaCodec::skipFrame(RasterImage& out) {
    out = RasterImage();
    RasterImage frame;
    const ErrorCode described = readRecord(frame);
    if (described != ErrorCode::Ok) return described;
    if (!reader_->skip(frame.size)) return ErrorCode::ReadError;
    out = frame;
    ++frameIndex;
    return ErrorCode::Ok;
}

ErrorCode AsaCodec::readFrameImage(RasterImage& out, uint8_t* buffer) {
    out = RasterImage();
    RasterImage frame;
    const ErrorCode described = readRecord(frame);
    if (described != ErrorCode::Ok) return described;

    ErrorCode failure = ErrorCode::Ok;
    uint8_t* pixels = buffer != nullptr ? buffer : allocFrame(frame.size, failure);
    if (pixels == nullptr) return failure;
    ErrorCode result = ErrorCode::Ok;
    if (!reader_->read(pixels, static_cast<size_t>(frame.size))) {
        result = ErrorCode::ReadError;
    } else if (frame.format == PixelFormat::RunPacked8 &&
               !asa::isWellFormedPacked(pixels, frame.size, frame.width, frame.height)) {
        result = failWith(ErrorCode::BadFormat, "ASA frame %d packed runs do not fill its rows exactly",
                          static_cast<int>(frameIndex) + 1);
    }
    if (result != ErrorCode::Ok) {
        if (buffer == nullptr) RasterInfo::freePixels(pixels);
        return result;
    }
    frame.pixels = pixels;
    frame.palette = palette;
    out = frame;
    ++frameIndex;
    return ErrorCode::Ok;
}

}  // namespace graphics
