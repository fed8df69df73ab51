// GIF pictures and animations built inline: tables, transparency, interlace,
// disposal, damaged files and the limits on what a small file may claim.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/anim/animation_file.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "imagefiles/gif_bytes.h"
#include "support/largest_picture.h"
#include "support/temp_dir.h"

namespace testing_support {
namespace {

using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterInfo;
using Bytes = std::vector<uint8_t>;

// Four colours: red, green, blue, white (red, green, blue order in the file).
const Bytes fourColours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

// Owns the outcome of one in-memory load: the constructor runs the loader, the tests read raster
// and result, and the destructor releases the pixels and the palette. Release does not look at
// result, so it depends on failed loads leaving both pointers null, which DamagedFilesFailCleanly
// checks.
struct Loaded {
    explicit Loaded(const Bytes& file)
        : result(graphics::loadImageMemory(file.data(), file.size(), graphics::extensionCode("GIF"), raster)) {}
    ~Loaded() {
        RasterInfo::freePixels(raster.pixels);
        delete raster.palette;
    }
    // Gathers the picture without its row padding, by stepping from row to row with the pitch but
    // copying only width bytes. That counts one byte per pixel, so it suits Indexed8 pictures
    // only.
    Bytes rows() const {
        Bytes out;
        for (int y = 0; y < raster.height; ++y) {
            out.insert(out.end(), raster.pixels + y * raster.pitch, raster.pixels + y * raster.pitch + raster.width);
        }
        return out;
    }
    // Must stay declared before result: members are initialised in this order, and the initialiser
    // of result has the loader fill raster.
    RasterInfo raster;
    ErrorCode result;
};

// The image rows are 0 3 and 2 1, placed one column in, so the screen reads 3 0 3 and 3 2 1. The
// first column belongs to no image, while the last pixel of the top row is 3 because the image
// itself holds that index.
TEST(GifReader, ScreenTablesAndTransparency) {
    // A 3x2 screen; the image covers its right two columns and keeps index 3 transparent.
    GifImageSpec image{
        .left = 1, .width = 2, .height = 2, .indices = {0, 3, 2, 1}, .disposal = 1, .transparentIndex = 3};
    Loaded pic(gifFile(3, 2, fourColours, {image}));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.raster.format, PixelFormat::Indexed8);
    EXPECT_EQ(pic.raster.transparent, 0);
    // Where no image is, the screen shows the transparent index.
    EXPECT_EQ(pic.rows(), (Bytes{3, 0, 3, 3, 2, 1}));
    ASSERT_NE(pic.raster.palette, nullptr);
    // The file stores red first but ColourTriple lists blue first, so the red entry 0 reads 0, 0,
    // 255 and the blue entry 2 reads 255, 0, 0.
    EXPECT_EQ(pic.raster.palette->colours[0], (ColourTriple{0, 0, 255}));
    EXPECT_EQ(pic.raster.palette->colours[2], (ColourTriple{255, 0, 0}));
    // Entry 3 is white in the file, so black here shows that the reader replaced the transparent
    // entry.
    EXPECT_EQ(pic.raster.palette->colours[3], (ColourTriple{})) << "transparency laid over black";

    // A local table wins over the global one.
    GifImageSpec local{.width = 1, .height = 1, .indices = {1}, .localColours = {1, 2, 3, 4, 5, 6}};
    Loaded withLocal(gifFile(1, 1, fourColours, {local}));
    ASSERT_EQ(withLocal.result, ErrorCode::Ok);
    // Local entry 1 is the file bytes 4, 5, 6, turned round to 6, 5, 4; the global table would
    // have given green.
    EXPECT_EQ(withLocal.raster.palette->colours[1], (ColourTriple{6, 5, 4}));
    // The local table has two entries. Blue here would mean that the global table had leaked in
    // behind it.
    EXPECT_EQ(withLocal.raster.palette->colours[2], (ColourTriple{})) << "entries past the table are black";
}

// Each pixel's index is the number of the row it belongs to, so a correct reader yields 0 to 9 in
// order. The passes hold rows 0 and 8, then row 4, then 2 and 6, then all the odd rows.
TEST(GifReader, InterlacedRowsComeInFourPasses) {
    // Ten rows, one pixel each, stored in the order 0 8 4 2 6 1 3 5 7 9.
    GifImageSpec image{.width = 1, .height = 10, .indices = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}, .interlaced = true};
    // A 256-entry table keeps indices 4 to 9 inside it, which fourColours would not. Only indices
    // are compared, so the colours can all be black.
    Bytes colours(256 * 3, 0);
    Loaded pic(gifFile(1, 10, colours, {image}));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.rows(), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Image data that end early in an otherwise whole file are accepted, and the pixels they do not
// reach are 0. A file cut off inside a block is a ReadError instead, as DamagedFilesFailCleanly
// expects.
TEST(GifReader, ShortImageDataLeavesTheRestEmpty) {
    GifImageSpec image{.width = 4, .height = 2, .indices = {1, 2, 3}};  // the data hold three of eight pixels
    Loaded pic(gifFile(4, 2, fourColours, {image}));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.rows(), (Bytes{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST(GifReader, DamagedFilesFailCleanly) {
    const Bytes good = gifFile(2, 2, fourColours, {GifImageSpec{.width = 2, .height = 2, .indices = {0, 1, 2, 3}}});
    Bytes badSignature = good;
    // Byte 3 is the first character after the letters GIF, where a valid version has an 8.
    badSignature[3] = '9';
    Bytes noImage = good;
    // The signature takes 6 bytes and the screen descriptor 7, so the first block starts at 13
    // plus the 12 bytes of the global table. Cutting there and adding the trailer 0x3B leaves a
    // well-formed file with nothing to show.
    noImage.resize(13 + fourColours.size());
    noImage.push_back(0x3B);
    Bytes strayBlock = good;
    // This overwrites the byte that introduces the first block; 0x99 is neither an extension, an
    // image nor the trailer.
    strayBlock[13 + fourColours.size()] = 0x99;
    // Four bytes reach back past the trailer and the block terminator, so the last sub-block is
    // shorter than its length byte says.
    const Bytes cutInBlock(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 4));
    struct Case {
        const char* what;
        Bytes file;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"not a GIF signature", badSignature, ErrorCode::BadFormat},
        {"a trailer and no image", noImage, ErrorCode::BadFormat},
        {"an unknown block", strayBlock, ErrorCode::BadFormat},
        {"cut inside the image data", cutInBlock, ErrorCode::ReadError},
        {"only a signature", Bytes{'G', 'I', 'F', '8', '9', 'a'}, ErrorCode::ReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded pic(c.file);
        EXPECT_EQ(pic.result, c.expected);
        // Neither pointer may survive an error, whether it comes in the first bytes or after the
        // colour table has been read.
        EXPECT_EQ(pic.raster.pixels, nullptr);
        EXPECT_EQ(pic.raster.palette, nullptr);
    }
}

TEST(GifReader, SmallFilesCannotClaimHugeScreensOrFrameCounts) {
    ScopedLargestPicture limit(1000 * 1000);
    const GifImageSpec dot{.width = 1, .height = 1, .indices = {1}};
    {
        // The screen alone is 2,000,000 pixels, twice the limit, though the file holds a single
        // dot.
        Loaded pic(gifFile(2000, 1000, fourColours, {dot}));
        EXPECT_EQ(pic.result, ErrorCode::LimitExceeded);
    }
    // 100 one-pixel frames on a 500x500 screen are 25 million composed pixels.
    const Bytes many = gifFile(500, 500, fourColours, std::vector<GifImageSpec>(100, dot));
    ErrorCode result = ErrorCode::Ok;
    // One 500x500 screen is 250,000 pixels and within the limit, so the refusal has to come from
    // the total over all frames.
    EXPECT_EQ(graphics::loadAnimationMemory(many.data(), many.size(), graphics::extensionCode("GIF"), result), nullptr);
    EXPECT_EQ(result, ErrorCode::LimitExceeded);
    // Frame counts are 16-bit.
    const Bytes tooMany = gifFile(1, 1, fourColours, std::vector<GifImageSpec>(32768, dot));
    // 32768 is one more than a signed 16-bit count can hold. The screens add up to only 32,768
    // pixels, so the pixel limit cannot be what refuses this file.
    EXPECT_EQ(graphics::loadAnimationMemory(tooMany.data(), tooMany.size(), graphics::extensionCode("GIF"), result),
              nullptr);
    EXPECT_EQ(result, ErrorCode::LimitExceeded);
}

TEST(GifAnimationReader, FramesAreComposedByTheirDisposal) {
    // A 3x1 screen of index 1; then index 2 at x=1, kept; then 3 at x=2, put
    // back afterwards; then 0 at x=0, cleared to the background (index 2) afterwards.
    const std::vector<GifImageSpec> images = {
        {.width = 3, .height = 1, .indices = {1, 1, 1}, .disposal = 1, .delay = 10},
        {.left = 1, .width = 1, .height = 1, .indices = {2}, .disposal = 1, .delay = 20},
        {.left = 2, .width = 1, .height = 1, .indices = {3}, .disposal = 3},
        {.width = 1, .height = 1, .indices = {0}, .disposal = 2},
        {.left = 1, .width = 1, .height = 1, .indices = {1}, .disposal = 1},
    };
    // The last argument is the background index, 2, which the fourth frame's disposal puts back.
    const Bytes file = gifFile(3, 1, fourColours, images, 2);
    ErrorCode result = ErrorCode::Ok;
    graphics::Palette* colours = nullptr;
    std::unique_ptr<graphics::ImageList> frames(
        graphics::loadAnimationMemory(file.data(), file.size(), graphics::extensionCode("GIF"), result, colours));
    // The loader hands the palette over separately from the frames, so it needs its own owner.
    // Taking it before the first assertion releases it even when that assertion ends the test.
    std::unique_ptr<graphics::Palette> owned(colours);
    ASSERT_EQ(result, ErrorCode::Ok);
    ASSERT_EQ(frames->capacity, 5);
    // After frame 2 the screen returns to 1 2 1, so frame 3 shows 0 2 1. Clearing x=0 to the
    // background then gives 2 2 1, and the last image turns that into 2 1 1.
    const Bytes expected[] = {{1, 1, 1}, {1, 2, 1}, {1, 2, 3}, {0, 2, 1}, {2, 1, 1}};
    for (int i = 0; i < 5; ++i) {
        const graphics::RasterImage& frame = *frames->imageAt(i);
        ASSERT_EQ(frame.format, PixelFormat::Indexed8);
        EXPECT_EQ(Bytes(frame.pixels, frame.pixels + 3), expected[i]) << "frame " << i;
    }
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->colours[1], (ColourTriple{0, 255, 0}));

    graphics::AnimCodec* codec =
        graphics::openAnimationMemory(file.data(), file.size(), graphics::extensionCode("GIF"), result);
    ASSERT_NE(codec, nullptr);
    // The first delay is 10 hundredths of a second, and 0.1 * 256 = 25.6 rounds to 26. The second
    // frame's delay of 20 would have given 51.
    EXPECT_EQ(codec->frameTime, 26) << "a tenth of a second in 1/256 s";
    EXPECT_EQ(codec->bitDepth, 8);
    delete codec;
}

// Index 1 is green in the global table and another colour in the second image's own table. One
// palette cannot serve both frames, so both come back as 24-bit colour.
TEST(GifAnimationReader, DifferentTablesGiveTrueColourFrames) {
    const std::vector<GifImageSpec> images = {
        {.width = 1, .height = 1, .indices = {1}},
        {.width = 1, .height = 1, .indices = {1}, .localColours = {9, 8, 7, 6, 5, 4}},
    };
    const Bytes file = gifFile(1, 1, fourColours, images);
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::ImageList> frames(
        graphics::loadAnimationMemory(file.data(), file.size(), graphics::extensionCode("GIF"), result));
    ASSERT_EQ(result, ErrorCode::Ok);
    const graphics::RasterImage& first = *frames->imageAt(0);
    const graphics::RasterImage& second = *frames->imageAt(1);
    ASSERT_EQ(first.format, PixelFormat::Bgr24);
    EXPECT_EQ(Bytes(first.pixels, first.pixels + 3), (Bytes{0, 255, 0}));
    // The local entry is red 6, green 5, blue 4, and Bgr24 stores blue first.
    EXPECT_EQ(Bytes(second.pixels, second.pixels + 3), (Bytes{4, 5, 6}));
}

TEST(GifWriter, TakesIndexedPicturesOnly) {
    TempDir dir;
    // Twelve bytes fit both pictures below: 2x2 pixels of three bytes, and 4x3 pixels of one byte.
    Bytes pixels(12, 1);
    const RasterInfo truecolour(pixels.data(), PixelFormat::Bgr24, 0, 2, 2);
    EXPECT_EQ(graphics::saveImageFile(dir.file("true.gif").c_str(), truecolour), ErrorCode::BadFormat);
    RasterInfo indexed(pixels.data(), PixelFormat::Indexed8, 0, 4, 3);
    graphics::Palette colours;
    // The descriptor only borrows the local palette and pixels, so nothing is released for it; the
    // picture loaded into back is released by hand at the end.
    indexed.palette = &colours;
    ASSERT_EQ(graphics::saveImageFile(dir.file("indexed.gif").c_str(), indexed), ErrorCode::Ok);
    RasterInfo back;
    ASSERT_EQ(graphics::loadImageFile(dir.file("indexed.gif").c_str(), back), ErrorCode::Ok);
    EXPECT_EQ(Bytes(back.pixels, back.pixels + back.size), Bytes(12, 1));
    RasterInfo::freePixels(back.pixels);
    delete back.palette;
}

}  // namespace
}  // namespace testing_support
