// The one gate between sizes a file claims and a raster's 16-bit fields, and the
// largest picture a reader takes.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/pixel_format.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// 16384 x 8192: above every real picture of the formats we read, far below
// what hurts a machine when a small file claims it.
constexpr int64_t defaultLargestPicture = int64_t{1} << 27;

// The most pixels (width times height) a reader takes from a file; 0 for no
// limit. Process-wide: a program sets it once, before it loads.
void setLargestPicture(int64_t pixels);
int64_t largestPicture();

// Readers pass the sizes a file claims here, in wide arithmetic, before they
// allocate anything; nothing else narrows them. Width and height must lie in
// 1..32767 and the pitch (0: bytesPerPixel(format) * width) must hold a row and
// lie in 1..32767, or the result is BadFormat; more pixels than largestPicture()
// is LimitExceeded. On Ok, out describes the picture (format, sizes, pitch and
// size) with no pixels; on failure out is left alone.
ErrorCode describePicture(PixelFormat format, int64_t width, int64_t height, int64_t pitch, RasterInfo& out);

}  // namespace graphics
