// Row hashes of rasters for comparison with reference decodes.
#include "support/raster_hash.h"

#include <cstdint>
#include <vector>

#include "graphics/core/palette.h"
#include "support/sha256.h"

namespace testing_support {

using graphics::ColourTriple;
using graphics::PixelFormat;
using graphics::RasterInfo;

std::string indexRowsSha256(const RasterInfo& raster) {
    // A raster without pixels or with no area gives the hash of zero bytes, not an empty string.
    if (raster.pixels == nullptr || raster.width <= 0 || raster.height <= 0) return sha256Hex(nullptr, 0);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height));
    for (int y = 0; y < raster.height; ++y) {
        // Rows start pitch bytes apart, but width bytes of each are copied, so padding never
        // reaches the hash. The format is not looked at: the caller has to pass one byte per
        // pixel.
        const uint8_t* row = raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch;
        bytes.insert(bytes.end(), row, row + raster.width);
    }
    return sha256Hex(bytes.data(), bytes.size());
}

std::string rgbRowsSha256(const RasterInfo& raster) {
    // Tested before the empty raster, so an Indexed8 raster without a palette gives an empty
    // string whatever its size.
    if (raster.format == PixelFormat::Indexed8 && raster.palette == nullptr) return {};
    // The switch below reads whatever is neither Indexed8 nor Bgr24 as Rgb555, so other formats
    // have to be turned away here.
    if (raster.format != PixelFormat::Indexed8 && raster.format != PixelFormat::Bgr24 &&
        raster.format != PixelFormat::Rgb555) {
        return {};
    }
    if (raster.pixels == nullptr || raster.width <= 0 || raster.height <= 0) return sha256Hex(nullptr, 0);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 3);
    // Picks the parts by name, which fixes the hashed order as red, green, blue for all three
    // formats.
    auto push = [&bytes](ColourTriple c) {
        bytes.push_back(c.red);
        bytes.push_back(c.green);
        bytes.push_back(c.blue);
    };
    for (int y = 0; y < raster.height; ++y) {
        const uint8_t* row = raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch;
        for (int x = 0; x < raster.width; ++x) {
            switch (raster.format) {
                case PixelFormat::Indexed8: push(raster.palette->colours[row[x]]); break;
                case PixelFormat::Bgr24: push(ColourTriple{row[3 * x], row[3 * x + 1], row[3 * x + 2]}); break;
                // Two bytes per pixel, low byte first: 0x34 followed by 0x12 gives 0x1234.
                default: push(graphics::fromRgb555(static_cast<uint16_t>(row[2 * x] | (row[2 * x + 1] << 8)))); break;
            }
        }
    }
    return sha256Hex(bytes.data(), bytes.size());
}

}  // namespace testing_support
