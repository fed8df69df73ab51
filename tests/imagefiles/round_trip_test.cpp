// Save and load again: every picture the readers accept, and rasters of awkward
// sizes and pitches, come back with the same pixels and the same colours.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/build_features.h"
#include "support/corpus_manifest.h"
#include "support/noise_picture.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

class Picture {
public:
    explicit Picture(const std::string& path) : result(loadImageFile(path.c_str(), raster)) {}
    ~Picture() {
        if (result != ErrorCode::Ok) return;
        releasePicture(raster);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    RasterInfo raster;  // before result, which fills it
    ErrorCode result;
};

Bytes unpaddedRows(const RasterInfo& r) {
    Bytes out;
    const int rowBytes = bytesPerPixel(r.format) * r.width;
    for (int y = 0; y < r.height; ++y) {
        const uint8_t* row = r.pixels + y * r.pitch;
        out.insert(out.end(), row, row + rowBytes);
    }
    return out;
}

bool takesAsItIs(const std::string& leaf, PixelFormat format) {
    if (leaf.ends_with(".bmp")) return true;
    // PCX has no 15-bit form, and PNG stores 15-bit pictures as 24-bit ones.
    return format == PixelFormat::Indexed8 || format == PixelFormat::Bgr24;
}

// Saves under each extension whose writer keeps the raster's format, loads the
// file again and compares. A picture without colours is saved with black ones.
void expectRoundTrips(const RasterInfo& original, const std::string& label) {
    testing_support::TempDir dir;
    for (const char* leaf : {"copy.pcx", "copy.bmp", "copy.png"}) {
        if (!testing_support::formatInThisBuild(leaf)) continue;
        if (!takesAsItIs(leaf, original.format)) continue;
        SCOPED_TRACE(label + " as " + leaf);
        const std::string name = dir.file(leaf);
        ASSERT_EQ(saveImageFile(name.c_str(), original), ErrorCode::Ok);
        const Picture copy(name);
        ASSERT_EQ(copy.result, ErrorCode::Ok) << errorMessage(copy.result);
        EXPECT_EQ(copy.raster.format, original.format);
        EXPECT_EQ(copy.raster.width, original.width);
        EXPECT_EQ(copy.raster.height, original.height);
        EXPECT_TRUE(unpaddedRows(copy.raster) == unpaddedRows(original)) << "pixels differ";
        if (original.format != PixelFormat::Indexed8) {
            EXPECT_EQ(copy.raster.palette, nullptr);
            continue;
        }
        ASSERT_NE(copy.raster.palette, nullptr);
        for (int i = 0; i < 256; ++i) {
            const ColourTriple expected = original.palette ? original.palette->colours[i] : ColourTriple{};
            ASSERT_EQ(copy.raster.palette->colours[i], expected) << "colour " << i;
        }
    }
}

TEST(RoundTrip, EveryCorpusPictureTheReadersAccept) {
    SKIP_WITHOUT_CORPUS();
    int pictures = 0;
    int acceptedByManifest = 0;
    for (const testing_support::ManifestRow& row : testing_support::readManifest()) {
        if (row.family != "BMP" && row.family != "DIB" && row.family != "PCX") continue;
        acceptedByManifest += row.expect.rfind("accept", 0) == 0;
        const Picture original(testing_support::corpusDir() + "/" + row.path);
        if (original.result != ErrorCode::Ok) continue;
        ++pictures;
        expectRoundTrips(original.raster, row.path);
    }
    // Files whose outcome is left open may be accepted too.
    EXPECT_GE(pictures, acceptedByManifest);
}

struct SizeCase {
    PixelFormat format;
    int16_t width;
    int16_t height;
    int16_t spare;  // bytes past each row's pixels, as in a view into a wider picture
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << "format " << static_cast<int>(c.format) << ", " << c.width << " by " << c.height << ", spare " << c.spare;
}

class RoundTripSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(RoundTripSizes, NoisePicturesComeBackUnchanged) {
    const SizeCase c = GetParam();
    const int16_t pitch = static_cast<int16_t>(bytesPerPixel(c.format) * c.width + c.spare);
    std::mt19937 random(static_cast<uint32_t>(c.width * 131 + c.height));
    Bytes pixels =
        testing_support::noisePixels(c.format, static_cast<size_t>(pitch) * static_cast<size_t>(c.height), random);
    RasterInfo raster(pixels.data(), c.format, 0, c.width, c.height, pitch);
    Palette palette;
    ColourTriple colours[256];
    testing_support::randomColours(colours, random);
    palette.setColours(colours, 0, 256);
    if (c.format == PixelFormat::Indexed8) raster.palette = &palette;
    expectRoundTrips(raster, "noise");
}

INSTANTIATE_TEST_SUITE_P(
    Save, RoundTripSizes,
    testing::Values(SizeCase{PixelFormat::Indexed8, 1, 1, 0}, SizeCase{PixelFormat::Indexed8, 5, 3, 3},
                    SizeCase{PixelFormat::Indexed8, 127, 9, 0}, SizeCase{PixelFormat::Indexed8, 300, 40, 7},
                    SizeCase{PixelFormat::Bgr24, 1, 2, 0}, SizeCase{PixelFormat::Bgr24, 5, 3, 1},
                    SizeCase{PixelFormat::Bgr24, 126, 17, 0}, SizeCase{PixelFormat::Rgb555, 1, 1, 0},
                    SizeCase{PixelFormat::Rgb555, 5, 4, 2}, SizeCase{PixelFormat::Rgb555, 129, 8, 0}));

// The widest and tallest rasters of each format, and the widths whose bitmap
// rows, padded to four bytes, pass the 32767 bytes a raster's pitch holds.
INSTANTIATE_TEST_SUITE_P(
    Extremes, RoundTripSizes,
    testing::Values(SizeCase{PixelFormat::Indexed8, 32764, 2, 0}, SizeCase{PixelFormat::Indexed8, 32765, 2, 0},
                    SizeCase{PixelFormat::Indexed8, 32766, 3, 0}, SizeCase{PixelFormat::Indexed8, 32767, 2, 0},
                    SizeCase{PixelFormat::Indexed8, 3, 32767, 0}, SizeCase{PixelFormat::Rgb555, 16382, 2, 0},
                    SizeCase{PixelFormat::Rgb555, 16383, 3, 0}, SizeCase{PixelFormat::Rgb555, 2, 32767, 0},
                    SizeCase{PixelFormat::Bgr24, 10921, 2, 0}, SizeCase{PixelFormat::Bgr24, 10922, 3, 0},
                    SizeCase{PixelFormat::Bgr24, 3, 32767, 1}));

}  // namespace
}  // namespace graphics
