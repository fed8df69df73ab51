// Writing ASA files: a placeholder header first, frames as they come, and the
// real header once the last frame is in.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "graphics/anim/asa_codec.h"
#include "graphics/anim/asa_layout.h"
#include "graphics/anim/run_packer.h"
#include "graphics/core/byte_writer.h"
#include "graphics/core/run_decoder.h"
#include "platform/files.h"

namespace graphics {
namespace {

int16_t bitDepthOf(PixelFormat format) {
    if (format == PixelFormat::Rgb555) return 15;
    if (format == PixelFormat::Bgr24) return 24;
    return 8;
}

// Packed data shorter than the unpacked frame, in new memory; null (and
// unpacked storage) when packing would not pay or its buffer cannot be had.
uint8_t* packFrame(const RasterImage& frame, int32_t& packedSize) {
    // Packed frames must stay within what the packed draws can unpack.
    if (frame.width > rowBufferSize) return nullptr;
    const int32_t capacity = int32_t{frame.width} * frame.height;
    uint8_t* buffer = RasterInfo::allocPixels(capacity);
    if (buffer == nullptr) return nullptr;
    RunPacker packer(buffer, capacity, frame.width, true);
    packedSize = packer.pack(frame);
    if (packedSize == 0) {
        RasterInfo::freePixels(buffer);
        return nullptr;
    }
    return buffer;
}

}  // namespace

ErrorCode AsaCodec::fail(ErrorCode code) {
    writeFailed_ = true;
    return code;
}

ErrorCode AsaCodec::writePlaceholder() {
    if (file == nullptr) return fail(ErrorCode::WriteError);
    ByteWriter writer(file);
    writer.writeZeros(asa::headerSize);
    return writer.ok() ? ErrorCode::Ok : fail(ErrorCode::WriteError);
}

ErrorCode AsaCodec::checkFrameToWrite(const RasterImage& frame) const {
    const bool storable = frame.format == PixelFormat::Indexed8 || frame.format == PixelFormat::Rgb555 ||
                          frame.format == PixelFormat::Bgr24;
    if (!storable || frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr) {
        return ErrorCode::BadFormat;
    }
    // The stored pitch is a 16-bit field.
    const int32_t rowBytes = bytesPerPixel(frame.format) * int32_t{frame.width};
    if (rowBytes > INT16_MAX) return ErrorCode::LimitExceeded;
    if (frame.pitch < rowBytes) return ErrorCode::BadFormat;
    if (frameIndex == INT16_MAX) return ErrorCode::LimitExceeded;
    return ErrorCode::Ok;
}

ErrorCode AsaCodec::writeFrameImage(const RasterImage& frame, bool compress) {
    if (reading || file == nullptr || finished_) return ErrorCode::WriteError;
    const ErrorCode allowed = checkFrameToWrite(frame);
    if (allowed != ErrorCode::Ok) return allowed;

    ByteWriter writer(file);
    if (frameIndex == 0) {
        // The first frame sets the header, after a rewind too.
        width = frame.width;
        height = frame.height;
        bitDepth = bitDepthOf(frame.format);
        maxFrameSize = 0;
        // The colours go in when the file is finished; their place is kept now.
        if (bitDepth == 8) writer.writeZeros(asa::colourTableSize);
        if (!writer.ok()) return fail(ErrorCode::WriteError);
    }

    RasterImage record = frame;
    int32_t packedSize = 0;
    uint8_t* packed = compress && frame.format == PixelFormat::Indexed8 ? packFrame(frame, packedSize) : nullptr;
    if (packed != nullptr) {
        // A packed record keeps the pitch the frame had.
        record.format = PixelFormat::RunPacked8;
        record.size = packedSize;
    } else {
        record.pitch = static_cast<int16_t>(bytesPerPixel(frame.format) * frame.width);
        record.size = int32_t{record.pitch} * frame.height;
    }
    uint8_t raw[asa::recordSize];
    asa::encodeRecord(record, raw);
    writer.write(raw, sizeof raw);
    if (packed != nullptr) {
        writer.write(packed, static_cast<size_t>(packedSize));
        RasterInfo::freePixels(packed);
    } else if (frame.pitch == record.pitch) {
        writer.write(frame.pixels, static_cast<size_t>(record.size));
    } else {
        for (int32_t y = 0; y < frame.height && writer.ok(); ++y) {
            writer.write(frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch, static_cast<size_t>(record.pitch));
        }
    }
    if (!writer.ok()) return fail(ErrorCode::WriteError);

    if (record.size > maxFrameSize) maxFrameSize = record.size;
    ++frameIndex;
    frameCount = frameIndex;
    return ErrorCode::Ok;
}

ErrorCode AsaCodec::writeFinalHeader(std::FILE* target) {
    ByteWriter writer(target);
    const uint8_t magic[2] = {asa::magic0, asa::magic1};
    writer.write(magic, sizeof magic);
    uint8_t header[asa::animHeaderSize];
    asa::encodeAnimHeader(*this, header);
    writer.write(header, sizeof header);
    // Without a palette the table keeps the zeros written with the first frame.
    if (bitDepth == 8 && palette != nullptr) writer.write(palette->colours, asa::colourTableSize);
    return writer.finish() ? ErrorCode::Ok : ErrorCode::WriteError;
}

ErrorCode AsaCodec::finishWriting() {
    if (reading || finished_) return ErrorCode::Ok;
    finished_ = true;
    // Closing flushes the frames; only then is the header worth completing.
    if (file != nullptr && std::fclose(file) != 0) writeFailed_ = true;
    file = nullptr;
    if (writeFailed_ || writingAbandoned() || fileName == nullptr) return settleReplacement(false);
    std::FILE* target = platform::openFile(fileName, "r+b");
    if (target == nullptr) return settleReplacement(false);
    ErrorCode result = writeFinalHeader(target);
    if (std::fclose(target) != 0) result = ErrorCode::WriteError;
    // Only a file with its real header may take the place of the one saved over.
    const ErrorCode placed = settleReplacement(result == ErrorCode::Ok);
    return result != ErrorCode::Ok ? result : placed;
}

}  // namespace graphics
