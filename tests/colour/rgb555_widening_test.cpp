// Widening 15-bit colours for showing and converting: bit replication, full
// scale at the top, and the picture form's checks.
#include "graphics/colour/rgb555_widening.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

// The five bits move up by three and their top three bits fill the gap: 4 gives 32 + 1 = 33, and
// 30 gives 240 + 7 = 247. A plain shift would stop at 248 for 31, so white would not reach 255.
TEST(Rgb555Widening, FiveBitsRepeatTheirTopBits) {
    const struct {
        uint32_t five;
        uint8_t eight;
    } cases[] = {{0, 0}, {1, 8}, {4, 33}, {16, 132}, {30, 247}, {31, 255}};
    for (const auto& c : cases) EXPECT_EQ(widenFiveBits(c.five), c.eight) << c.five;
    // ColourTriple lists blue first, so the highest five bits of the word, red, appear in the last
    // place.
    EXPECT_EQ(widenRgb555(0x7C00), (ColourTriple{0, 0, 255}));
    EXPECT_EQ(widenRgb555(0x03E0), (ColourTriple{0, 255, 0}));
    EXPECT_EQ(widenRgb555(0x0001), (ColourTriple{8, 0, 0}));
}

TEST(Rgb555Widening, PictureBecomesBgr24WithBitFifteenIgnored) {
    RasterInfo picture(nullptr, PixelFormat::Rgb555, 0, 2, 2);
    ASSERT_NE(picture.pixels, nullptr);
    const uint8_t words[] = {0xFF, 0xFF, 0x00, 0x00};  // 0xFFFF has bit 15 set: still white
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < 4; ++i) picture.pixels[y * picture.pitch + i] = words[i];
    }
    RasterInfo wide;
    ASSERT_EQ(widenRgb555Picture(picture, wide), ErrorCode::Ok);
    EXPECT_EQ(wide.format, PixelFormat::Bgr24);
    for (int y = 0; y < 2; ++y) {
        const uint8_t* row = wide.pixels + y * wide.pitch;
        // Two pixels make six bytes; comparing just these leaves out whatever padding the pitch
        // adds.
        EXPECT_EQ((std::vector<uint8_t>(row, row + 6)), (std::vector<uint8_t>{255, 255, 255, 0, 0, 0})) << y;
    }
    RasterInfo::freePixels(wide.pixels);

    RasterInfo untouched;
    // Only the format is changed and the pixels stay in place, so the refusal must come from the
    // format check.
    picture.format = PixelFormat::Bgr24;
    EXPECT_EQ(widenRgb555Picture(picture, untouched), ErrorCode::BadFormat);
    EXPECT_EQ(untouched.pixels, nullptr);
    RasterInfo::freePixels(picture.pixels);
}

}  // namespace
}  // namespace graphics
