// The bitmap writer: the header values, colour table, bottom-up padded rows.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes are joined low byte first, as the format stores them. Each is widened to 32 unsigned bits
// before its shift, because a byte of 0x80 or more moved up by 24 would not fit a signed int.
// There is no bounds check: at + 3 must lie inside b.
uint32_t u32At(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t u16At(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// The file is read back while dir is still alive, so the bytes outlast the folder. EXPECT is used
// because gtest's ASSERT macros cannot return from a function that has a result.
Bytes saved(const RasterInfo& raster, const char* leaf = "picture.bmp") {
    testing_support::TempDir dir;
    const std::string name = dir.file(leaf);
    EXPECT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    return testing_support::readFile(name);
}

// What the header must say for one pixel format. offBits is 14 + 40 = 54 bytes of headers, plus
// 256 * 4 = 1024 for a colour table, which gives 1078 for 8 bits. rowLength rounds the row up to a
// multiple of four: 5 becomes 8, 10 becomes 12 and 15 becomes 16.
struct HeaderCase {
    PixelFormat format;
    uint16_t bits;
    uint32_t offBits;
    uint32_t rowLength;  // padded, for width 5
    uint32_t coloursUsed;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of HeaderCase;
// a failing case is then named by its bits instead of a dump of its bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.bits << " bits"; }

class BmpHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(BmpHeader, WidthFiveByTwoCarriesTheWritersValues) {
    const HeaderCase c = GetParam();
    Bytes pixels(static_cast<size_t>(5 * bytesPerPixel(c.format) * 2), 0x11);
    RasterInfo raster(pixels.data(), c.format, 0, 5, 2);
    Palette colours;
    // Set for the 16 and 24 bit cases too: their offBits of 54 and zero coloursUsed show that a
    // palette on such a raster adds no table.
    raster.palette = &colours;
    const Bytes file = saved(raster);
    // Has to stop the test on a mismatch, since the fixed offsets below would read past the end of
    // a shorter file.
    ASSERT_EQ(file.size(), c.offBits + 2 * c.rowLength);
    // The letters B and M, read low byte first.
    EXPECT_EQ(u16At(file, 0), 0x4D42);
    EXPECT_EQ(u32At(file, 2), c.offBits + 2 * c.rowLength);  // bfSize
    EXPECT_EQ(u32At(file, 6), 0u);                           // both reserved words
    EXPECT_EQ(u32At(file, 10), c.offBits);
    EXPECT_EQ(u32At(file, 14), 40u);
    EXPECT_EQ(u32At(file, 18), 5u);
    EXPECT_EQ(u32At(file, 22), 2u);  // positive: bottom row first
    EXPECT_EQ(u16At(file, 26), 1);
    EXPECT_EQ(u16At(file, 28), c.bits);
    EXPECT_EQ(u32At(file, 30), 0u);  // plain rows, also under a name ending in RLE
    EXPECT_EQ(u32At(file, 34), 2 * c.rowLength);
    EXPECT_EQ(u32At(file, 38), 2953u);
    EXPECT_EQ(u32At(file, 42), 2953u);
    EXPECT_EQ(u32At(file, 46), c.coloursUsed);
    EXPECT_EQ(u32At(file, 50), c.coloursUsed);
}

INSTANTIATE_TEST_SUITE_P(Save, BmpHeader,
                         testing::Values(HeaderCase{PixelFormat::Indexed8, 8, 1078, 8, 256},
                                         HeaderCase{PixelFormat::Rgb555, 16, 54, 12, 0},
                                         HeaderCase{PixelFormat::Bgr24, 24, 54, 16, 0}));

TEST(BmpWriter, RowsGoBottomUpPaddedWithZeros) {
    Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 5, 2);
    Palette colours;
    raster.palette = &colours;
    // The rle name also leads to the bitmap writer, and the rows still come out uncoded. The size
    // is 1078 + 2 * 8 = 1094.
    const Bytes file = saved(raster, "rows.rle");
    ASSERT_EQ(file.size(), 1094u);
    EXPECT_EQ(Bytes(file.begin() + 1078, file.end()), (Bytes{6, 7, 8, 9, 10, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST(BmpWriter, RowsOfASubRasterUseTheParentsPitch) {
    // The parent's rows are 4 * 3 = 12 bytes long. Bytes of 0xEE in the output would mean that
    // pixels outside the view were written.
    Bytes pixels(4 * 3 * 3, 0xEE);
    for (int y = 0; y < 3; ++y) {
        // Fills columns 1 and 2 of each row, starting 3 bytes in: row 1 holds 10 to 15 and row 2
        // holds 20 to 25. The view starts at row 1, so the 0 to 5 of row 0 must not appear.
        for (int i = 0; i < 6; ++i) pixels[static_cast<size_t>(y * 12 + 3 + i)] = static_cast<uint8_t>(10 * y + i);
    }
    const RasterInfo parent(pixels.data(), PixelFormat::Bgr24, 0, 4, 3);
    const Bytes file = saved(RasterInfo::subRaster(parent, 1, 1, 2, 2));
    EXPECT_EQ(Bytes(file.begin() + 54, file.end()),
              (Bytes{20, 21, 22, 23, 24, 25, 0, 0, 10, 11, 12, 13, 14, 15, 0, 0}));
}

TEST(BmpWriter, ColourTableIsBlueGreenRedZero) {
    Bytes pixels{0};
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 1, 1);
    Palette palette;
    ColourTriple colours[256];
    // Blue is i and red is 255 - i, which are never equal, so swapped channels would show in every
    // entry.
    for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), 0x40, static_cast<uint8_t>(255 - i)};
    palette.setColours(colours, 0, 256);
    raster.palette = &palette;
    const Bytes file = saved(raster);
    for (int i = 0; i < 256; ++i) {
        const Bytes entry(file.begin() + 54 + 4 * i, file.begin() + 58 + 4 * i);
        EXPECT_EQ(entry, (Bytes{static_cast<uint8_t>(i), 0x40, static_cast<uint8_t>(255 - i), 0})) << "entry " << i;
    }
}

// Without a palette or a window there are no colours to store: refused, not black.
TEST(BmpWriter, WithoutPaletteOrWindowNothingIsWritten) {
    Bytes pixels{7};
    const RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 1, 1);
    testing_support::TempDir dir;
    EXPECT_EQ(saveImageFile(dir.file("none.bmp").c_str(), raster), ErrorCode::BadFormat);
    // This wording depends on the test program having no window open, as the writer would
    // otherwise have a source of colours.
    EXPECT_STREQ(failureReason(), "the 8-bit picture has no palette and there is no window to take colours from");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file made, no temporary file left";
}

TEST(BmpWriter, RefusesOtherFormatsBeforeWriting) {
    Bytes pixels(4, 0);
    const RasterInfo raster(pixels.data(), PixelFormat::RunPacked8, 0, 2, 2);
    testing_support::TempDir dir;
    const std::string name = dir.file("packed.bmp");
    EXPECT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::BadFormat);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file made, no temporary file left";
}

}  // namespace
}  // namespace graphics
