// The PCX writer: header values, the run encoder byte for byte, plane order and the colour table.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

uint16_t u16At(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Saves a one-row Indexed8 picture (black colours) and returns the file's bytes.
Bytes savedIndexedRow(const Bytes& row) {
    Bytes pixels = row;
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, static_cast<int16_t>(row.size()), 1);
    Palette colours;
    raster.palette = &colours;
    testing_support::TempDir dir;
    const std::string name = dir.file("row.pcx");
    EXPECT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    return testing_support::readFile(name);
}

// The coded scan lines of a one-plane file: between the header and the colour table.
Bytes codedLines(const Bytes& file) {
    if (file.size() < 128 + 769) return {};
    return Bytes(file.begin() + 128, file.end() - 769);
}

struct EncoderCase {
    const char* name;
    Bytes row;
    Bytes coded;
};

void PrintTo(const EncoderCase& c, std::ostream* os) { *os << c.name; }

class PcxEncoder : public testing::TestWithParam<EncoderCase> {};

TEST_P(PcxEncoder, CodesTheLineExactly) {
    const EncoderCase& c = GetParam();
    EXPECT_EQ(testing::PrintToString(codedLines(savedIndexedRow(c.row))), testing::PrintToString(c.coded));
}

INSTANTIATE_TEST_SUITE_P(
    Save, PcxEncoder,
    testing::Values(
        // The odd width's pad byte 0 goes out as a single byte.
        EncoderCase{"RunOfThreeThenPad", {5, 5, 5}, {0xC3, 5, 0}},
        EncoderCase{"SixtyFourSevens", Bytes(64, 7), {0xFF, 7, 7}},
        EncoderCase{"OneHundredTwentySixSevens", Bytes(126, 7), {0xFF, 7, 0xFF, 7}},
        EncoderCase{"HighValuesAreNeverGathered", {0xC5, 0xC5, 0xC5, 1}, {0xC1, 0xC5, 0xC1, 0xC5, 0xC1, 0xC5, 1}},
        EncoderCase{"C0IsAPair", {0xC0, 0xBF}, {0xC1, 0xC0, 0xBF}},
        EncoderCase{"BFIsTheLargestValueGathered", {0xBF, 0xBF}, {0xC2, 0xBF}},
        EncoderCase{"SinglesStaySingle", {1, 2, 3, 4}, {1, 2, 3, 4}},
        EncoderCase{"RunThenHighValue", {9, 9, 0xFF, 9}, {0xC2, 9, 0xC1, 0xFF, 9}},
        EncoderCase{"PadJoinsARunOfZeros", {0, 0, 0}, {0xC4, 0}}),
    [](const testing::TestParamInfo<EncoderCase>& info) { return std::string(info.param.name); });

TEST(PcxWriter, HeaderHoldsTheWritersValues) {
    Bytes pixels(5 * 3 * 3, 1);
    const RasterInfo raster(pixels.data(), PixelFormat::Bgr24, 0, 5, 3);
    testing_support::TempDir dir;
    const std::string name = dir.file("true.pcx");
    ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    const Bytes file = testing_support::readFile(name);
    ASSERT_GE(file.size(), 128u);
    Bytes expected(128, 0);
    expected[0] = 10;
    expected[1] = 5;
    expected[2] = 1;
    expected[3] = 8;
    expected[8] = 4;   // xMax
    expected[10] = 2;  // yMax
    expected[12] = 5;  // width in the horizontal resolution
    expected[14] = 3;  // height in the vertical resolution
    expected[65] = 3;  // planes
    expected[66] = 6;  // bytes per line: the width rounded up to even
    expected[68] = 1;  // palette information
    EXPECT_EQ(testing::PrintToString(Bytes(file.begin(), file.begin() + 128)), testing::PrintToString(expected));
    // Three planes, no colour table: three lines of "a run of five 1s, then the 0 pad".
    const Bytes line{0xC5, 1, 0, 0xC5, 1, 0, 0xC5, 1, 0};
    Bytes lines;
    for (int i = 0; i < 3; ++i) lines.insert(lines.end(), line.begin(), line.end());
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), lines);
}

TEST(PcxWriter, ThreePlanesGoRedGreenBlue) {
    // Pixels (blue, green, red): (1, 2, 3) and (4, 5, 6).
    Bytes pixels{1, 2, 3, 4, 5, 6};
    const RasterInfo raster(pixels.data(), PixelFormat::Bgr24, 0, 2, 1);
    testing_support::TempDir dir;
    const std::string name = dir.file("two.pcx");
    ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    const Bytes file = testing_support::readFile(name);
    EXPECT_EQ(u16At(file, 66), 2);
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), (Bytes{3, 6, 2, 5, 1, 4}));
}

TEST(PcxWriter, ColourTableIsRedGreenBlueAfterTheMarker) {
    Bytes pixels{0, 1};
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 2, 1);
    Palette palette;
    ColourTriple colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), 0x40, static_cast<uint8_t>(255 - i)};
    palette.setColours(colours, 0, 256);
    raster.palette = &palette;
    testing_support::TempDir dir;
    const std::string name = dir.file("pal.pcx");
    ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    const Bytes file = testing_support::readFile(name);
    ASSERT_EQ(file.size(), 128u + 2 + 769);
    const size_t table = file.size() - 769;
    EXPECT_EQ(file[table], 0x0C);
    for (int i = 0; i < 256; ++i) {
        const Bytes rgb(file.begin() + table + 1 + 3 * i, file.begin() + table + 4 + 3 * i);
        EXPECT_EQ(rgb, (Bytes{static_cast<uint8_t>(255 - i), 0x40, static_cast<uint8_t>(i)})) << "entry " << i;
    }
}

TEST(PcxWriter, PaddedRowsOfASubRasterAreSkipped) {
    // A 2 by 2 view into a 4-wide picture: only its own pixels are written.
    Bytes pixels{1, 2, 9, 9, 3, 4, 9, 9};
    RasterInfo parent(pixels.data(), PixelFormat::Indexed8, 0, 4, 2);
    Palette colours;
    parent.palette = &colours;
    const RasterInfo view = RasterInfo::subRaster(parent, 0, 0, 2, 2);
    testing_support::TempDir dir;
    const std::string name = dir.file("view.pcx");
    ASSERT_EQ(saveImageFile(name.c_str(), view), ErrorCode::Ok);
    EXPECT_EQ(codedLines(testing_support::readFile(name)), (Bytes{1, 2, 3, 4}));
}

TEST(PcxWriter, RefusesOtherFormatsBeforeWriting) {
    Bytes pixels(8, 0);
    const RasterInfo raster(pixels.data(), PixelFormat::Rgb555, 0, 2, 2);
    testing_support::TempDir dir;
    const std::string name = dir.file("wide.pcx");
    EXPECT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::BadFormat);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file made, no temporary file left";
}

}  // namespace
}  // namespace graphics
