// Widening a 15-bit picture to 24 bits by bit replication.
#include "graphics/colour/rgb555_widening.h"

#include <cstddef>

#include "graphics/core/little_endian.h"
#include "graphics/core/picture_size.h"

namespace graphics {

// Builds a Bgr24 copy of an Rgb555 picture row by row. Everything goes into a local descriptor,
// which reaches out only after the last pixel, so each failure return leaves out as it was.
ErrorCode widenRgb555Picture(const RasterInfo& picture, RasterInfo& out) {
    if (picture.format != PixelFormat::Rgb555 || picture.pixels == nullptr) return ErrorCode::BadFormat;
    RasterInfo wide;
    const ErrorCode sized = describePicture(PixelFormat::Bgr24, picture.width, picture.height, 0, wide);
    // The source format has already passed, so BadFormat here concerns the widened picture.
    if (sized == ErrorCode::BadFormat) return ErrorCode::LimitExceeded;
    if (sized != ErrorCode::Ok) return sized;
    wide.pixels = RasterInfo::allocPixels(wide.size);
    if (wide.pixels == nullptr) return ErrorCode::OutOfMemory;
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* source = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
        uint8_t* target = wide.pixels + static_cast<ptrdiff_t>(y) * wide.pitch;
        for (int32_t x = 0; x < picture.width; ++x, target += 3) {
            // 0x4000 holds red 16, which widens to 128 | 4 = 132, so the bytes written are 0, 0,
            // 132.
            const ColourTriple c = widenRgb555(loadU16le(source + 2 * x));
            target[0] = c.blue;
            target[1] = c.green;
            target[2] = c.red;
        }
    }
    out = wide;
    return ErrorCode::Ok;
}

}  // namespace graphics
