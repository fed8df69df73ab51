// The corpus hashes of rasters: rows without padding, colours as R, G, B.
#include "support/raster_hash.h"

#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "support/sha256.h"

namespace testing_support {
namespace {

using graphics::PixelFormat;
using graphics::RasterInfo;

// Each expected value is the hash of a byte list written out by hand, so a test pins exactly which
// bytes the raster functions hash and in what order.
std::string hashOf(const std::vector<uint8_t>& bytes) { return sha256Hex(bytes.data(), bytes.size()); }

TEST(RasterHash, IndexedRowsSkipPaddingAndGoThroughThePalette) {
    uint8_t pixels[] = {1, 2, 0xEE, 3, 4, 0xEE};
    // Width 2 with pitch 3 leaves one 0xEE at the end of each row, which must not reach the hash.
    RasterInfo raster(pixels, PixelFormat::Indexed8, 0, 2, 2, 3);
    EXPECT_EQ(indexRowsSha256(raster), hashOf({1, 2, 3, 4}));
    EXPECT_EQ(rgbRowsSha256(raster), "") << "no palette, no colours";
    graphics::Palette palette;
    const graphics::ColourTriple colours[4] = {{10, 20, 30}, {11, 21, 31}, {12, 22, 32}, {13, 23, 33}};
    // The colours start at index 1, so pixel 1 takes {10, 20, 30}, stored blue first and hashed as
    // 30, 20, 10.
    palette.setColours(colours, 1, 4);
    raster.palette = &palette;
    EXPECT_EQ(rgbRowsSha256(raster), hashOf({30, 20, 10, 31, 21, 11, 32, 22, 12, 33, 23, 13}));
}

TEST(RasterHash, DirectColourRowsBecomeRgb) {
    uint8_t bgr[] = {1, 2, 3, 4, 5, 6, 0xEE};
    const RasterInfo bgrRaster(bgr, PixelFormat::Bgr24, 0, 2, 1, 7);
    EXPECT_EQ(rgbRowsSha256(bgrRaster), hashOf({3, 2, 1, 6, 5, 4}));

    // 0x7C1F: red 31, green 0, blue 31; 0x03E0: green 31.
    uint8_t words[] = {0x1F, 0x7C, 0xE0, 0x03};
    const RasterInfo rgb555(words, PixelFormat::Rgb555, 0, 2, 1);
    // Five-bit channels widen by a plain shift, 31 << 3 = 248, so full intensity does not reach
    // 255.
    EXPECT_EQ(rgbRowsSha256(rgb555), hashOf({248, 0, 248, 0, 248, 0}));
}

}  // namespace
}  // namespace testing_support
