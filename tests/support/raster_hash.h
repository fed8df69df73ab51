// Hashes of decoded pictures in the corpus's form: rows top-down, no padding.
#pragma once

#include <string>

#include "graphics/core/raster_info.h"

namespace testing_support {

// SHA-256 of width bytes per row (the palette indices of an Indexed8 raster).
std::string indexRowsSha256(const graphics::RasterInfo& raster);

// SHA-256 of R, G, B per pixel: Indexed8 through raster.palette, Bgr24 reordered,
// Rgb555 expanded with fromRgb555. Empty for other formats or an Indexed8 raster without a palette.
std::string rgbRowsSha256(const graphics::RasterInfo& raster);

}  // namespace testing_support
