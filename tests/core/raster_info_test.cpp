// Raster descriptors: default pitch, sub-rasters and independent copies.
#include "graphics/core/raster_info.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/fixed.h"
#include "graphics/core/palette.h"

namespace graphics {
namespace {

// Checks how rasters work out pitch and size, and when they share, allocate or copy pixels. A
// raster does not free its pixels, so the tests release what constructors and copyFrom allocate.
// Sub-rasters point into their parent's memory, while copies get a block of their own with the row
// padding removed. The palette pointer is carried over as it is in both cases.
TEST(PixelFormat, BytesPerPixelTable) {
    // The index is the format code. Codes without a pixel size give 0 bytes.
    const int expected[] = {1, 2, 3, 1, 2, 3, 1, 0, 0};
    for (int code = 0; code < 9; ++code) {
        EXPECT_EQ(bytesPerPixel(static_cast<PixelFormat>(code)), expected[code]) << code;
    }
    EXPECT_EQ(bytesPerPixel(static_cast<PixelFormat>(255)), 0);
}

TEST(RasterInfo, ConstructorsWorkOutPitchAndSize) {
    // Null pixels make this constructor allocate: 5 pixels of 3 bytes give pitch 15, and 4 rows
    // give 60 bytes.
    RasterInfo packed(nullptr, PixelFormat::Bgr24, 1, 5, 4);
    ASSERT_NE(packed.pixels, nullptr);
    EXPECT_EQ(packed.pitch, 15);
    EXPECT_EQ(packed.size, 60);
    EXPECT_EQ(packed.transparent, 1);
    EXPECT_EQ(packed.palette, nullptr);
    RasterInfo::freePixels(packed.pixels);

    uint8_t memory[64];
    // The given pitch leaves one padding byte after the 15 bytes of a row, and 16 x 4 fills the
    // array exactly.
    const RasterInfo padded(memory, PixelFormat::Bgr24, 0, 5, 4, 16);
    EXPECT_EQ(padded.pixels, memory);
    EXPECT_EQ(padded.pitch, 16);
    EXPECT_EQ(padded.size, 64);

    // The form without a pixel argument works out the layout but allocates nothing.
    const RasterInfo later(PixelFormat::Rgb555, 7, 3);
    EXPECT_EQ(later.pixels, nullptr);
    EXPECT_EQ(later.pitch, 14);
    EXPECT_EQ(later.size, 42);
    EXPECT_EQ(later.transparent, 0);
}

TEST(RasterInfo, AllocPixelsRefusesNegativeSizes) {
    EXPECT_EQ(RasterInfo::allocPixels(-1), nullptr);
    // An empty block is a success and has to be freed. Null is kept for failure.
    uint8_t* empty = RasterInfo::allocPixels(0);
    EXPECT_NE(empty, nullptr);
    RasterInfo::freePixels(empty);
}

TEST(RasterInfo, SubRasterSharesTheParentsPixels) {
    uint8_t memory[20 * 10];
    RasterInfo parent(memory, PixelFormat::Rgb555, 1, 10, 10, 20);
    Palette palette;
    parent.palette = &palette;
    const RasterInfo sub = RasterInfo::subRaster(parent, 3, 2, 4, 5);
    // 3 pixels of 2 bytes along the row, then 2 rows of the parent's pitch: offset 46.
    EXPECT_EQ(sub.pixels, memory + 6 + 2 * 20);
    EXPECT_EQ(sub.width, 4);
    EXPECT_EQ(sub.height, 5);
    EXPECT_EQ(sub.pitch, 20);
    // The size is the parent's pitch times the sub-raster's own height, 20 x 5, although its
    // pixels take up just 8 bytes of a row.
    EXPECT_EQ(sub.size, 100);
    EXPECT_EQ(sub.format, PixelFormat::Rgb555);
    EXPECT_EQ(sub.transparent, 1);
    EXPECT_EQ(sub.palette, &palette);
}

// Bytes run 1, 2, 3 and so on, so in the small buffers used here no two are equal and a shifted
// row or copied padding shows up.
std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

TEST(RasterInfo, CopyFromPackedAndPaddedRows) {
    struct Case {
        const char* what;
        PixelFormat format;
        int16_t width, height, pitch;
        int16_t copyPitch;
    };
    const Case cases[] = {
        {"8-bit padded to 8", PixelFormat::Indexed8, 5, 3, 8, 5},
        {"8-bit packed", PixelFormat::Indexed8, 5, 3, 5, 5},
        {"24-bit padded to 16", PixelFormat::Bgr24, 5, 2, 16, 15},
        {"16-bit packed", PixelFormat::Rgb555, 3, 4, 6, 6},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> memory = counting(static_cast<size_t>(c.pitch * c.height));
        RasterInfo source(memory.data(), c.format, 1, c.width, c.height, c.pitch);
        Palette palette;
        source.palette = &palette;
        RasterInfo copy;
        ASSERT_EQ(copy.copyFrom(source), ErrorCode::Ok) << c.what;
        EXPECT_NE(copy.pixels, source.pixels) << c.what;
        EXPECT_EQ(copy.pitch, c.copyPitch) << c.what;
        EXPECT_EQ(copy.size, c.copyPitch * c.height) << c.what;
        // The copy refers to the same Palette object, so that object must live as long as the copy
        // uses it.
        EXPECT_EQ(copy.palette, &palette) << c.what;
        EXPECT_EQ(copy.transparent, 1) << c.what;
        // Just the pixel bytes are compared, since the source's padding has no counterpart in the
        // copy.
        const int rowBytes = bytesPerPixel(c.format) * c.width;
        for (int y = 0; y < c.height; ++y) {
            const uint8_t* copied = copy.pixels + y * copy.pitch;
            const uint8_t* original = source.pixels + y * c.pitch;
            EXPECT_EQ(std::vector<uint8_t>(copied, copied + rowBytes),
                      std::vector<uint8_t>(original, original + rowBytes))
                << c.what << ", row " << y;
        }
        RasterInfo::freePixels(copy.pixels);
    }
}

TEST(RasterInfo, CopyFromRunPackedKeepsPitchAndSize) {
    std::vector<uint8_t> packed = counting(37);
    RasterInfo source(packed.data(), PixelFormat::RunPacked8, 1, 40, 3, 11);
    // Packed data is not pitch times height long: the constructor works out 11 x 3 = 33, and the
    // real length is set afterwards. A copy that recomputed the size would lose the last 4 bytes.
    source.size = 37;
    RasterInfo copy;
    ASSERT_EQ(copy.copyFrom(source), ErrorCode::Ok);
    EXPECT_EQ(copy.pitch, 11);
    EXPECT_EQ(copy.size, 37);
    EXPECT_EQ(std::vector<uint8_t>(copy.pixels, copy.pixels + 37), packed);
    RasterInfo::freePixels(copy.pixels);
}

TEST(RasterImage, CopyFromTakesTheHotSpotOnlyOnSuccess) {
    uint8_t memory[6] = {1, 2, 3, 4, 5, 6};
    RasterImage source(memory, PixelFormat::Indexed8, 0, 3, 2);
    source.hotX = 2;
    source.hotY = -1;
    RasterImage copy;
    ASSERT_EQ(copy.copyFrom(source), ErrorCode::Ok);
    EXPECT_EQ(copy.hotX, 2);
    EXPECT_EQ(copy.hotY, -1);
    RasterInfo::freePixels(copy.pixels);

    // A negative size cannot be allocated: the hot spot stays as it was.
    RasterImage impossible(PixelFormat::Indexed8, 3, -2);
    // Pitch 3 times height -2 gives -6 bytes, which allocPixels refuses. The 9 would replace the
    // target's 4 if the hot spot were copied before the pixels.
    impossible.hotX = 9;
    RasterImage target;
    target.hotX = 4;
    EXPECT_EQ(target.copyFrom(impossible), ErrorCode::OutOfMemory);
    EXPECT_EQ(target.pixels, nullptr);
    EXPECT_EQ(target.hotX, 4);
}

// Fixed values have 8 fraction bits, so 3 becomes 3 x 256 = 768. The negative cases tell rounding
// down from C++ division: -257 / 256 would truncate to -1, but the whole pixel is -2.
TEST(Fixed, WholePixelsRoundDown) {
    static_assert(toFixed(3) == 768);
    static_assert(fixedToInt(767) == 2);
    static_assert(fixedToInt(-1) == -1);
    static_assert(fixedToInt(-256) == -1);
    static_assert(fixedToInt(-257) == -2);
}

}  // namespace
}  // namespace graphics
