// Reading ASA files: the header and colour table, then frames one by one, each
// checked against its record before it is handed out.
#include <cstring>
#include <new>

#include "graphics/anim/asa_codec.h"
#include "graphics/anim/asa_layout.h"
#include "graphics/core/run_decoder.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/byte_reader.h"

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
    if (!isStoredFormat(frame.format) || frame.size <= 0) return ErrorCode::BadFormat;
    const bool packed = frame.format == PixelFormat::RunPacked8;
    RasterInfo unpacked;
    const ErrorCode sized =
        describePicture(packed ? PixelFormat::Indexed8 : frame.format, frame.width, frame.height, 0, unpacked);
    if (sized != ErrorCode::Ok) return sized;
    if (packed) return frame.width <= rowBufferSize ? ErrorCode::Ok : ErrorCode::BadFormat;
    return frame.pitch == unpacked.pitch && frame.size == unpacked.size ? ErrorCode::Ok : ErrorCode::BadFormat;
}

}  // namespace

ErrorCode AsaCodec::readHeader() {
    if (!input.readable()) return ErrorCode::ReadError;
    reader_.reset(new (std::nothrow) ByteReader(input));
    if (reader_ == nullptr) return ErrorCode::OutOfMemory;
    uint8_t raw[asa::headerSize];
    if (!reader_->seek(0) || !reader_->read(raw, sizeof raw)) return ErrorCode::ReadError;
    if (raw[0] != asa::magic0 || raw[1] != asa::magic1) return ErrorCode::BadFormat;
    uint8_t header[asa::animHeaderSize];
    std::memcpy(header, raw + 2, sizeof header);
    asa::decodeAnimHeader(header, *this);
    if (!isKnownBitDepth(bitDepth, frameCount) || frameCount < 0 || maxFrameSize < 0) {
        return ErrorCode::BadFormat;
    }
    if (bitDepth == 8) {
        ColourTriple colours[256];
        static_assert(sizeof colours == asa::colourTableSize);
        if (!reader_->read(colours, sizeof colours)) return ErrorCode::ReadError;
        // Without memory for the colours the frames can still be read.
        palette = new (std::nothrow) Palette;
        if (palette != nullptr) palette->setColours(colours, 0, 256);
    }
    // A header claiming more than the file can hold is a short file: caught
    // here, it never sizes an image list or a caller's frame buffer.
    const int64_t remaining = reader_->remaining();
    if (frameCount * smallestFrame > remaining || maxFrameSize > remaining) {
        return ErrorCode::ReadError;
    }
    return ErrorCode::Ok;
}

ErrorCode AsaCodec::readFrameImage(RasterImage& out, uint8_t* buffer) {
    out = RasterImage();
    if (!reading || reader_ == nullptr) return ErrorCode::ReadError;
    if (frameIndex >= frameCount) return ErrorCode::LimitExceeded;
    uint8_t raw[asa::recordSize];
    if (!reader_->read(raw, sizeof raw)) return ErrorCode::ReadError;
    RasterImage frame = asa::decodeRecord(raw);
    const ErrorCode described = checkRecord(frame);
    if (described != ErrorCode::Ok) return described;
    if (frame.size > reader_->remaining()) return ErrorCode::ReadError;
    // A caller's buffer holds maxFrameSize bytes; no frame may need more.
    if (frame.size > maxFrameSize) return ErrorCode::BadFormat;

    uint8_t* pixels = buffer != nullptr ? buffer : RasterInfo::allocPixels(frame.size);
    if (pixels == nullptr) return ErrorCode::OutOfMemory;
    ErrorCode result = ErrorCode::Ok;
    if (!reader_->read(pixels, static_cast<size_t>(frame.size))) {
        result = ErrorCode::ReadError;
    } else if (frame.format == PixelFormat::RunPacked8 &&
               !asa::isWellFormedPacked(pixels, frame.size, frame.width, frame.height)) {
        result = ErrorCode::BadFormat;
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
