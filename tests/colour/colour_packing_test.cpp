// Packing an 8-bit picture's used colours into part of its palette: every pixel
// keeps its colour, indices already in the range stay, and too many fail cleanly.
#include "graphics/colour/colour_packing.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {
namespace {

// Builds small 8-bit pictures with spare bytes after the rows and checks that packing moves their
// indices into a palette range without changing the colours shown. A Picture owns its pixels and
// palette while its raster points into both, so it has to be used where it was built: a copy's
// raster would still refer to the first one. Tests take a copy of the colours or bytes before the
// call and compare afterwards.
struct Picture {
    std::vector<uint8_t> pixels;
    Palette palette;
    RasterInfo raster;

    // width by height with spare bytes after each row, which must stay untouched.
    Picture(int16_t width, int16_t height, int16_t spare, const std::vector<uint8_t>& indices) {
        const int16_t pitch = static_cast<int16_t>(width + spare);
        // Marks every byte first; the loop below overwrites the pixels, so 0xEE remains in the
        // spare bytes.
        pixels.assign(static_cast<size_t>(pitch) * height, 0xEE);
        // Every index appears once the picture has as many pixels as indices.
        for (int y = 0; y < height; ++y) {
            // Repeats the list over the rows, so it must not be empty. With 20 indices, pixel 20
            // starts again at the first.
            for (int x = 0; x < width; ++x) pixels[y * pitch + x] = indices[(y * width + x) % indices.size()];
        }
        ColourTriple colours[256];
        for (int i = 0; i < 256; ++i) {
            // The casts wrap, as for i = 40: 280 becomes 24 and 521 becomes 9. 255 - i differs for
            // every entry, so a pixel sent to a wrong entry shows another colour.
            colours[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13 + 1), static_cast<uint8_t>(255 - i)};
        }
        palette.setColours(colours, 0, 256);
        raster = RasterInfo(pixels.data(), PixelFormat::Indexed8, 0, width, height, pitch);
        raster.palette = &palette;
    }

    // Looks each pixel up in the current palette, so the result stays equal when indices and
    // entries move together. Spare bytes are left out.
    std::vector<ColourTriple> shownColours() const {
        std::vector<ColourTriple> out;
        for (int y = 0; y < raster.height; ++y) {
            for (int x = 0; x < raster.width; ++x) out.push_back(palette.colours[pixels[y * raster.pitch + x]]);
        }
        return out;
    }
};

// Both ends are included: range(0, 9) has ten indices. The int counter can pass 255, which a
// uint8_t could not.
std::vector<uint8_t> range(int first, int last) {
    std::vector<uint8_t> out;
    for (int i = first; i <= last; ++i) out.push_back(static_cast<uint8_t>(i));
    return out;
}

TEST(ColourPacking, UsedColoursMoveIntoTheRangeAndKeepTheirColours) {
    struct Case {
        const char* label;
        std::vector<uint8_t> indices;
    };
    // All 20 of these lie outside 10 to 245, so every one has to move.
    std::vector<uint8_t> edges = range(0, 9);
    for (uint8_t i : range(246, 255)) edges.push_back(i);
    std::vector<uint8_t> full = range(0, 117);
    // 118 indices from each end. The 20 outside the range, 0 to 9 and 246 to 255, exactly fill the
    // 20 free entries 118 to 137.
    for (uint8_t i : range(138, 255)) full.push_back(i);  // 236 in all
    const Case cases[] = {{"static entries only", edges}, {"exactly as many as fit", full}, {"one index", {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Picture picture(37, 11, 3, c.indices);
        const std::vector<ColourTriple> before = picture.shownColours();
        // The arguments are a first entry and a count, so 236 entries from 10 end at 245.
        ASSERT_EQ(packIndexedColours(picture.raster, 10, 236), ErrorCode::Ok);
        EXPECT_EQ(picture.shownColours(), before);
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 40; ++x) {
                const uint8_t p = picture.pixels[y * 40 + x];
                if (x < 37) {
                    EXPECT_TRUE(p >= 10 && p <= 245) << x << ", " << y << ": " << int{p};
                } else {
                    EXPECT_EQ(p, 0xEE) << "spare byte at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(ColourPacking, IndicesAlreadyInTheRangeStay) {
    bool used[256] = {};
    // 10 and 245 are the ends of the range and must stay; 0 and 255 lie outside it and must move.
    for (int i : {0, 10, 11, 200, 245, 255}) used[i] = true;
    uint8_t table[256];
    ASSERT_TRUE(packingTable(used, 10, 236, table));
    EXPECT_EQ(table[10], 10);
    EXPECT_EQ(table[11], 11);
    EXPECT_EQ(table[200], 200);
    EXPECT_EQ(table[245], 245);
    EXPECT_EQ(table[0], 12);  // the first free entries, in order
    EXPECT_EQ(table[255], 13);
    EXPECT_EQ(table[5], 5);  // unused

    // Nothing to move leaves the picture's bytes and colours as they were.
    Picture picture(16, 4, 0, range(10, 245));
    const std::vector<uint8_t> pixels = picture.pixels;
    ASSERT_EQ(packIndexedColours(picture.raster, 10, 236), ErrorCode::Ok);
    EXPECT_EQ(picture.pixels, pixels);
}

TEST(ColourPacking, TooManyIndicesOrABadPictureChangeNothing) {
    // 64 x 8 gives 512 pixels, enough for all 237 indices to occur, one more than fits.
    Picture picture(64, 8, 0, range(0, 236));  // 237 indices
    bool used[256];
    ASSERT_EQ(usedIndices(picture.raster, used), 237);
    const std::vector<uint8_t> pixels = picture.pixels;
    EXPECT_EQ(packIndexedColours(picture.raster, 10, 236), ErrorCode::LimitExceeded);
    EXPECT_EQ(packIndexedColours(picture.raster, 250, 10), ErrorCode::LimitExceeded);
    picture.raster.palette = nullptr;
    // The range is now the whole palette, so lack of room cannot be the cause.
    EXPECT_EQ(packIndexedColours(picture.raster, 0, 256), ErrorCode::BadFormat);
    picture.raster.palette = &picture.palette;
    // The palette is back in place, which leaves the format as the one thing wrong.
    picture.raster.format = PixelFormat::Bgr24;
    EXPECT_EQ(packIndexedColours(picture.raster, 0, 256), ErrorCode::BadFormat);
    // All the failed calls worked on this picture, so one comparison covers them together.
    EXPECT_EQ(picture.pixels, pixels);
}

}  // namespace
}  // namespace graphics
