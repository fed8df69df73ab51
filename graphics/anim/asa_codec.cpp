// AsaCodec set-up, tear-down and the thin RasterInfo forms of its frame calls.
#include "graphics/anim/asa_codec.h"

#include <cstring>
#include <new>

#include "graphics/anim/asa_layout.h"
#include "graphics/core/byte_reader.h"

namespace graphics {

AsaCodec::AsaCodec(const char* name, const ByteSource& source, bool reading_, ErrorCode& result)
    : AnimCodec(source, reading_) {
    if (name == nullptr) {
        result = ErrorCode::BadFileName;
        return;
    }
    result = ErrorCode::OutOfMemory;
    const size_t length = std::strlen(name);
    fileName = new (std::nothrow) char[length + 1];
    if (fileName == nullptr) return;
    std::memcpy(fileName, name, length + 1);
    result = reading ? readHeader() : writePlaceholder();
}

AsaCodec::~AsaCodec() {
    finishWriting();
    delete[] fileName;
}

void AsaCodec::rewindFrames() {
    AnimCodec::rewindFrames();
    if (reading) {
        if (reader_ != nullptr) reader_->seek(asa::framesOffset(bitDepth));
    } else if (file != nullptr && std::fseek(file, asa::headerSize, SEEK_SET) != 0) {
        // Writing starts over right after the header: the first frame written
        // decides again whether a colour table follows it.
        writeFailed_ = true;
    }
}

ErrorCode AsaCodec::readFrame(RasterInfo& out, uint8_t* buffer) {
    RasterImage image;
    const ErrorCode result = readFrameImage(image, buffer);
    out = image;
    return result;
}

ErrorCode AsaCodec::writeFrame(const RasterInfo& frame, bool compress) {
    return writeFrameImage(RasterImage(frame), compress);
}

}  // namespace graphics
