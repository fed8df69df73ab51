// Reading FLIC files: the 128-byte header, then frames of chunks. Each frame is
// read whole into memory, and its chunks are decoded from there within the
// sizes that the frame and each chunk claim, checked against what holds them.
#include "graphics/anim/flic_codec.h"

#include <cstring>
#include <new>

#include "graphics/anim/flic_chunks.h"
#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/little_endian.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"

namespace graphics {
namespace {

// Serves the frames of a FLIC animation strictly in file order as 8-bit images. Construction
// validates the header and leaves the reader at the first frame; reading and skipping then share
// one walk over a frame's chunks, which decodes pictures only when it is given a frame to fill.
// The walk ends where the next frame begins, so going back means rewinding to the start. Colour
// state carries over from frame to frame, which is why a skipped frame is still walked rather than
// jumped over.
constexpr int headerSize = 128;
constexpr int frameHeaderSize = 16;
constexpr int chunkHeaderSize = 6;
constexpr uint16_t fliMagic = 0xAF11;
constexpr uint16_t flcMagic = 0xAF12;
constexpr uint16_t frameMagic = 0xF1FA;
constexpr uint16_t fliFlags = 0;
constexpr uint16_t flcFlags = 3;
constexpr int mostPictureChunks = 8;

}  // namespace

FlicCodec::FlicCodec(const ByteSource& source, bool reading, ErrorCode& result) : AnimCodec(source, reading) {
    // This value stands only when writing was asked for; a reading codec replaces it with the
    // outcome of the header check.
    result = ErrorCode::WriteError;
    if (!reading) return;
    result = readHeader();
}

FlicCodec::~FlicCodec() = default;

// Fills the codec's public fields from the fixed header offsets, rejecting bad values before later
// steps rely on them. The seek to the first frame comes near the end, so the frame count can be
// weighed against the bytes that really follow.
ErrorCode FlicCodec::readHeader() {
    if (!input.readable()) return ErrorCode::ReadError;
    reader_.reset(new (std::nothrow) ByteReader(input));
    if (reader_ == nullptr) return ErrorCode::OutOfMemory;
    uint8_t header[headerSize];
    if (!reader_->seek(0) || !reader_->read(header, sizeof header)) {
        return failWith(ErrorCode::ReadError, "FLIC header needs %d bytes, the file has %lld",
                        static_cast<int>(headerSize), static_cast<long long>(reader_->length()));
    }
    const uint16_t magic = loadU16le(header + 4);
    const uint16_t frames = loadU16le(header + 6);
    const uint16_t frameWidth = loadU16le(header + 8);
    const uint16_t frameHeight = loadU16le(header + 10);
    const uint16_t depth = loadU16le(header + 12);
    const uint16_t flags = loadU16le(header + 14);
    const uint32_t headerSpeed = loadU32le(header + 16);
    const bool fli = magic == fliMagic;
    if (!fli && magic != flcMagic) {
        return failWith(ErrorCode::BadFormat, "FLIC type 0x%04X is not 0xAF11 (FLI) or 0xAF12 (FLC)", magic);
    }
    if (depth != 8) return failWith(ErrorCode::BadFormat, "FLIC depth %d is not 8", depth);
    // Flags must match exactly: 0 for FLI, 3 for FLC.
    if (flags != (fli ? fliFlags : flcFlags)) {
        return failWith(ErrorCode::BadFormat, "FLIC flags %d are not %d", flags, fli ? fliFlags : flcFlags);
    }
    // frameCount is a signed 16-bit field, so a larger count would turn negative in the cast
    // below.
    if (frames > INT16_MAX) return failWith(ErrorCode::BadFormat, "FLIC of %u frames has more than 32767", frames);
    // Sizes out of 1..32767 are BadFormat, more pixels than the largest
    // picture LimitExceeded, before anything is allocated.
    RasterInfo frame;
    const ErrorCode sized = describePicture(PixelFormat::Indexed8, frameWidth, frameHeight, 0, frame);
    if (sized != ErrorCode::Ok) return sized;
    width = frame.width;
    height = frame.height;
    bitDepth = 8;
    frameCount = static_cast<int16_t>(frames);
    // Seconds with 8 fraction bits: FLI counts 1/70 s in 16 bits, FLC milliseconds.
    frameTime = fli ? static_cast<int32_t>(uint32_t{static_cast<uint16_t>(headerSpeed)} * 256 / 70)
                    : static_cast<int32_t>(uint64_t{headerSpeed} * 256 / 1000);
    // The exact value is kept because frameTime rounds down: an FLI speed of 5 gives 5 * 256 / 70
    // = 18, or 18/256 s (about 0.0703), while 5/70 s is about 0.0714.
    speed = fli ? uint32_t{static_cast<uint16_t>(headerSpeed)} : headerSpeed;
    speedUnitsPerSecond = fli ? 70 : 1000;
    maxFrameSize = frame.size;
    // FLI frames follow the header directly; an FLC header stores the offset of its first frame at
    // byte 80.
    const uint32_t offset = fli ? headerSize : loadU32le(header + 80);
    if (offset > static_cast<uint32_t>(reader_->length())) {
        return failWith(ErrorCode::ReadError, "FLIC first frame at byte %u is past the end of the file (%lld bytes)",
                        static_cast<unsigned>(offset), static_cast<long long>(reader_->length()));
    }
    firstFrameOffset = static_cast<int32_t>(offset);
    if (!reader_->seek(firstFrameOffset)) return ErrorCode::ReadError;
    // A header claiming more frames than the file can hold is a short file:
    // caught here, it never sizes an image list.
    if (int64_t{frameCount} * frameHeaderSize > reader_->remaining()) {
        // Every frame takes at least its 16-byte header, so a claim of 100 frames needs 1600 bytes
        // from the first frame on.
        return failWith(ErrorCode::ReadError, "FLIC claims %d frame%s but the file has only %lld bytes for them",
                        static_cast<int>(frameCount), frameCount == 1 ? "" : "s",
                        static_cast<long long>(reader_->remaining()));
    }
    return ErrorCode::Ok;
}

// The palette object survives a rewind; the next pass refills it from the same first colour chunk.
void FlicCodec::rewindFrames() {
    frameIndex = 0;
    // Every pass decodes alike: frames before the first colour chunk keep 0.
    coloursSeen_ = false;
    zeroSubstitute = 0;
    if (reader_ != nullptr) reader_->seek(firstFrameOffset);
}

// out is emptied first and assigned only on success, so a failure leaves no stale picture in it.
// frameIndex likewise advances only after a frame has been walked without error.
ErrorCode FlicCodec::readFrame(RasterInfo& out, uint8_t* buffer) {
    out = RasterInfo();
    if (!reading || reader_ == nullptr) return ErrorCode::ReadError;
    if (frameIndex >= frameCount) return ErrorCode::LimitExceeded;
    RasterInfo frame(PixelFormat::Indexed8, width, height);
    frame.transparent = 1;
    ErrorCode failure = ErrorCode::Ok;
    // A caller's buffer must hold frame.size bytes, since a frame without pictures is cleared over
    // that whole length.
    frame.pixels = buffer != nullptr ? buffer : allocFrame(frame.size, failure);
    if (frame.pixels == nullptr) return failure;
    const ErrorCode result = walkFrame(&frame);
    if (result != ErrorCode::Ok) {
        // Only memory allocated here is released; a caller's buffer stays the caller's, though a
        // failed decode may have overwritten part of it.
        if (buffer == nullptr) RasterInfo::freePixels(frame.pixels);
        return result;
    }
    out = frame;
    ++frameIndex;
    return ErrorCode::Ok;
}

ErrorCode FlicCodec::readFrameImage(RasterImage& out, uint8_t* buffer) {
    // readFrame sees only the RasterInfo part of out, so the hot spot has to be reset here.
    out.hotX = 0;
    out.hotY = 0;
    return readFrame(out, buffer);
}

ErrorCode FlicCodec::writeFrame(const RasterInfo&, bool) { return ErrorCode::WriteError; }

ErrorCode FlicCodec::writeFrameImage(const RasterImage&, bool) { return ErrorCode::WriteError; }

ErrorCode FlicCodec::skipFrame(RasterImage& out) {
    out = RasterImage();
    if (!reading || reader_ == nullptr) return ErrorCode::ReadError;
    if (frameIndex >= frameCount) return ErrorCode::LimitExceeded;
    // With no frame the walk still takes colours, so frames read after a skip get the same palette
    // and zero substitute as in a full read.
    const ErrorCode result = walkFrame(nullptr);
    if (result != ErrorCode::Ok) return result;
    out.format = PixelFormat::Indexed8;
    out.width = width;
    out.height = height;
    out.pitch = width;
    out.size = maxFrameSize;
    out.transparent = 1;
    ++frameIndex;
    return ErrorCode::Ok;
}

// Expects the reader to stand at a frame header. The whole claimed size is read at once, so the
// reader ends at the next frame even if the chunks fill less than that.
ErrorCode FlicCodec::walkFrame(RasterInfo* frame) {
    pictureChunks = 0;
    const int64_t start = reader_->position();
    uint8_t header[frameHeaderSize];
    const int shown = frameIndex + 1;
    if (!reader_->read(header, sizeof header)) {
        return failWith(ErrorCode::ReadError, "FLIC frame %d header is cut short at byte %lld", shown,
                        static_cast<long long>(start));
    }
    const uint32_t frameSize = loadU32le(header);
    const uint16_t chunkCount = loadU16le(header + 6);
    if (loadU16le(header + 4) != frameMagic) {
        return failWith(ErrorCode::BadFormat, "FLIC frame %d has type 0x%04X, not 0xF1FA", shown,
                        loadU16le(header + 4));
    }
    // Without this check the subtraction for dataSize below could go negative.
    if (frameSize < frameHeaderSize) {
        return failWith(ErrorCode::BadFormat, "FLIC frame %d claims %u bytes, less than its own header", shown,
                        static_cast<unsigned>(frameSize));
    }
    // Checked before the buffer is sized, so a false claim cannot ask for more memory than the
    // file has bytes.
    if (frameSize > reader_->length() - start) {
        return failWith(ErrorCode::BadFormat, "frame %d claims %u bytes but the file has %lld left", shown,
                        static_cast<unsigned>(frameSize), static_cast<long long>(reader_->length() - start));
    }

    const int64_t dataSize = int64_t{frameSize} - frameHeaderSize;
    // The buffer only grows: after a frame with 5000 data bytes, one with 3000 reuses it. A failed
    // allocation sets the capacity to 0 to match the null pointer.
    if (dataSize > frameBytesCapacity_) {
        frameBytes_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(dataSize)]);
        frameBytesCapacity_ = frameBytes_ != nullptr ? dataSize : 0;
        if (frameBytes_ == nullptr) return ErrorCode::OutOfMemory;
    }
    uint8_t* const data = frameBytes_.get();
    // A frame of exactly 16 bytes has no data, and the buffer may still be null then.
    if (dataSize > 0 && !reader_->read(data, static_cast<size_t>(dataSize))) return ErrorCode::ReadError;

    // at stays within 0..dataSize, because each chunk is checked against the remainder before it
    // is stepped over. With 20 data bytes, a 14-byte chunk leaves 6: just room for a header with
    // no contents.
    int64_t at = 0;
    for (int c = 0; c < chunkCount; ++c) {
        if (dataSize - at < chunkHeaderSize) {
            return failWith(ErrorCode::BadFormat, "FLIC frame %d claims %d chunks but holds %d", shown, chunkCount, c);
        }
        const uint32_t chunkSize = loadU32le(data + at);
        const uint16_t type = loadU16le(data + at + 4);
        if (chunkSize < chunkHeaderSize || chunkSize > dataSize - at) {
            return failWith(ErrorCode::BadFormat, "FLIC frame %d chunk %d claims %u bytes but the frame has %lld left",
                            shown, c + 1, static_cast<unsigned>(chunkSize), static_cast<long long>(dataSize - at));
        }
        const flic::ChunkBytes bytes{data + at + chunkHeaderSize, data + at + chunkSize};
        if (type == flic::Colour256 || type == flic::Colour64) {
            // Only the first colour chunk of a pass counts.
            if (!coloursSeen_) {
                // Decoding into a local table keeps a damaged chunk from leaving the palette half
                // changed.
                ColourTriple colours[256] = {};
                // Colour64 components are shifted up by 2, so 63 becomes 252.
                if (!flic::decodeColourChunk(bytes, type == flic::Colour64 ? 2 : 0, colours)) {
                    return failWith(ErrorCode::BadFormat, "FLIC frame %d colour chunk is damaged", shown);
                }
                coloursSeen_ = true;
                if (palette == nullptr) palette = new (std::nothrow) Palette;
                if (palette != nullptr) {
                    palette->setColours(colours, 0, 256);
                    // Applies to picture chunks after this one, including those in the same frame;
                    // earlier ones were decoded with the old substitute.
                    zeroSubstitute = flic::nearestToColourZero(colours);
                }
            }
        } else if (flic::isPictureChunk(type)) {
            // Each picture chunk redraws the whole frame, so a frame may hold
            // only a few: decoding one costs the frame's pixels however short it is.
            if (++pictureChunks > mostPictureChunks) {
                return failWith(ErrorCode::LimitExceeded, "FLIC frame %d has more than %d picture chunks", shown,
                                static_cast<int>(mostPictureChunks));
            }
            // Counting comes before this test, so skipping enforces the same limit, but damage
            // inside picture data shows only when reading.
            if (frame != nullptr) {
                const flic::FramePixels target{frame->pixels, frame->width, frame->height, frame->pitch,
                                               zeroSubstitute};
                // The decoder clears the frame first, so with several picture chunks the last one
                // alone determines the result.
                if (!flic::decodePictureChunk(type, bytes, target)) {
                    return failWith(ErrorCode::BadFormat, "FLIC frame %d picture chunk of type %d is damaged", shown,
                                    type);
                }
            }
        }
        // Steps by the claimed size, not by what a decoder consumed, so spare bytes at a chunk's
        // end and chunks of other types are passed over.
        at += chunkSize;
    }
    // A frame without picture chunks changes nothing: wholly transparent.
    if (frame != nullptr && pictureChunks == 0) std::memset(frame->pixels, 0, static_cast<size_t>(frame->size));
    return ErrorCode::Ok;
}

}  // namespace graphics
