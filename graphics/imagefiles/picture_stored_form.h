// How a picture file stores its pixels, read from its header alone: what a
// loaded raster no longer shows (bits per pixel on disk, compression).
#pragma once

#include "graphics/core/error_code.h"

namespace graphics {

// A picture's form on disk, as its codec's own header reading finds it.
struct StoredForm {
    int bitsPerPixel = 0;          // as stored: bits per pixel times planes
    const char* compression = "";  // "none", "RLE", "RLE8", "RLE4", "bitfields", "deflate", "LZW", "ByteRun1"
    bool interlaced = false;       // PNG only
};

// The stored form of the named picture, from the header its extension's codec
// reads, without decoding a pixel. Fails as loading would for a missing file
// or an extension no reader takes; BadFormat and ReadError for a header the
// reader refuses, with its reason (failureReason). form is empty after a failure.
ErrorCode describeImageFile(const char* name, StoredForm& form);

}  // namespace graphics
