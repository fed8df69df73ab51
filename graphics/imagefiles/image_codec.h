// Base of the still-picture codecs: owns the open file stream of one load or
// save, or reads bytes in memory.
#pragma once

#include <cstdio>

#include "graphics/core/byte_source.h"

namespace graphics {

// A codec does its whole job inside its constructor and closes its file when it
// is destroyed; it lives only for the length of one load or save call.
class ImageCodec {
public:
    // Reads from source, a file or bytes in memory, which stays the caller's.
    explicit ImageCodec(const ByteSource& source) : file(source.file), input(source) {}
    virtual ~ImageCodec();

    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;

protected:
    std::FILE* file;
    ByteSource input;  // what a read takes its bytes from
};

}  // namespace graphics
