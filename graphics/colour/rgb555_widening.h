// 15-bit colours as people see them: each five-bit channel widened by repeating
// its top bits, so that 31 becomes 255. The canvases' fromRgb555, which leaves
// the low three bits 0, stays what drawing uses.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace graphics {

constexpr uint8_t widenFiveBits(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

constexpr ColourTriple widenRgb555(uint16_t v) {
    return ColourTriple{widenFiveBits(v & 0x1F), widenFiveBits((v >> 5) & 0x1F), widenFiveBits((v >> 10) & 0x1F)};
}

// A new Bgr24 picture in out with the colours of the Rgb555 picture widened so;
// the caller frees out.pixels with RasterInfo::freePixels. BadFormat for another
// format, LimitExceeded when the wider rows pass the 16-bit pitch, OutOfMemory;
// out is untouched on failure.
ErrorCode widenRgb555Picture(const RasterInfo& picture, RasterInfo& out);

}  // namespace graphics
