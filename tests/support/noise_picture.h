// Noise pictures for round trips through the writers and readers: bytes with
// runs of equal values, and palettes of random colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace testing_support {

// size bytes of noise with runs of equal bytes and many values of 0xC0 and
// above; for Rgb555 the unused top bit of every pixel is clear.
std::vector<uint8_t> noisePixels(graphics::PixelFormat format, size_t size, std::mt19937& random);

// 256 random colours.
void randomColours(graphics::ColourTriple* colours, std::mt19937& random);

}  // namespace testing_support
