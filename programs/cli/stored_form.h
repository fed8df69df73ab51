// How a picture file stores its pixels, read from its header alone: what a
// loaded raster no longer shows (bits per pixel on disk, compression).
#pragma once

#include <string>

namespace palette8_cli {

struct StoredForm {
    int bitsPerPixel = 0;     // as stored; 0 when the header could not be read
    std::string compression;  // "none", "RLE", "RLE8", "RLE4", "bitfields", "deflate", ...
    bool interlaced = false;  // PNG only
};

// The header of the named picture, read by the codec its extension chooses
// (graphics::describeImageFile); a header it refuses gives an empty form.
// The extension is the name's own, which the codec table looks at itself.
StoredForm readStoredForm(const std::string& name, const std::string& extension);

}  // namespace palette8_cli
