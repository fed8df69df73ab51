// Base of the still-picture codecs: owns the open file stream of one load or save.
#pragma once

#include <cstdio>

namespace graphics {

// A codec does its whole job inside its constructor and closes its file when it
// is destroyed; it lives only for the length of one load or save call.
class ImageCodec {
public:
    // Reads or writes file, which stays open and the caller's.
    explicit ImageCodec(std::FILE* file) : file(file) {}
    virtual ~ImageCodec();

    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;

protected:
    std::FILE* file;
};

}  // namespace graphics
