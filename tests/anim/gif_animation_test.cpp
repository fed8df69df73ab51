// Animated GIFs we write: Pillow reads every frame back as we gave it, and so
// do we; the codec refuses what a GIF cannot hold.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/anim/animation_file.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "support/noise_picture.h"
#include "support/pillow.h"
#include "support/raster_hash.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// Prints one SHA-256 per frame, in file order, taken over the frame's RGB bytes without row
// padding. The test joins its own hashes with a newline after each, so the two texts match only if
// the number of frames, their order and their colours agree.
constexpr const char* pillowFrames =
    "import hashlib, sys\n"
    "from PIL import Image\n"
    "im = Image.open(sys.argv[1])\n"
    "for i in range(im.n_frames):\n"
    "    im.seek(i)\n"
    "    print(hashlib.sha256(im.convert('RGB').tobytes()).hexdigest())\n";

TEST(GifAnimation, PillowAndWeReadBackEveryFrameExactly) {
    testing_support::TempDir dir;
    // A fixed seed gives the same colours and pixels on each run, so a failure can be repeated.
    std::mt19937 random(11);
    Palette palette;
    ColourTriple colours[256];
    testing_support::randomColours(colours, random);
    palette.setColours(colours, 0, 256);

    constexpr int16_t width = 83, height = 41;
    constexpr int frameCount = 5;
    std::vector<Bytes> pixels(frameCount, Bytes(static_cast<size_t>(width * height)));
    ImageList list(frameCount);
    std::vector<std::string> ourHashes;
    for (int i = 0; i < frameCount; ++i) {
        Bytes& p = pixels[static_cast<size_t>(i)];
        // About three pixels in four copy the one before and the rest take a fresh random byte,
        // which mixes runs of many lengths with lone pixels. Pixel 0 has no pixel before it, so
        // the k > 0 test sends it to the random branch.
        for (size_t k = 0; k < p.size(); ++k)
            p[k] = (random() % 4 != 0 && k > 0) ? p[k - 1] : static_cast<uint8_t>(random());
        RasterImage frame(p.data(), PixelFormat::Indexed8, 0, width, height);
        ASSERT_EQ(list.setImage(frame, true, i), ErrorCode::Ok);
        // The hash needs a palette to turn indices into RGB. The list was given the frame before
        // this, and the file gets its colours from the palette passed to saveAnimation.
        frame.palette = &palette;
        ourHashes.push_back(testing_support::rgbRowsSha256(frame));
    }
    const std::string path = dir.file("walk.gif");
    // A GIF stores delays in whole hundredths of a second. A frame time of 64 is exactly 25 of
    // them, so it can come back unchanged.
    ASSERT_EQ(saveAnimation(path.c_str(), list, 64, palette), ErrorCode::Ok);

    ErrorCode result = ErrorCode::Ok;
    Palette* back = nullptr;
    ImageList* loaded = loadAnimation(path.c_str(), result, back);
    ASSERT_EQ(result, ErrorCode::Ok) << errorMessage(result);
    ASSERT_EQ(loaded->capacity, frameCount);
    // Checked before the next line reads through it. The test owns this palette, the list and the
    // codec, and deletes them itself.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back->colours, palette.colours, sizeof palette.colours), 0);
    for (int i = 0; i < frameCount; ++i) {
        const RasterImage& frame = *loaded->imageAt(i);
        ASSERT_EQ(frame.format, PixelFormat::Indexed8);
        // One compare over 83 * 41 = 3403 bytes expects rows without padding; a loaded pitch other
        // than the width would fail it.
        EXPECT_EQ(std::memcmp(frame.pixels, pixels[static_cast<size_t>(i)].data(), pixels[0].size()), 0)
            << "frame " << i;
    }
    ErrorCode opened = ErrorCode::Ok;
    AnimCodec* codec = openAnimation(path.c_str(), true, opened);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->frameTime, 64);  // 25 hundredths of a second and back
    delete codec;
    delete loaded;
    delete back;

    const std::string python = testing_support::pythonWithPillow();
    // The skip comes after our own read-back checks, so those still run where Pillow is missing.
    if (python.empty()) GTEST_SKIP() << "no python3 with PIL";
    const std::string script = dir.write("frames.py", Bytes(pillowFrames, pillowFrames + std::strlen(pillowFrames)));
    std::string expected;
    for (const std::string& h : ourHashes) expected += h + "\n";
    // With 2>&1 a Python error lands in the compared text and shows in the failure message.
    EXPECT_EQ(testing_support::runCommand(python + " " + script + " '" + path + "' 2>&1"), expected);
}

TEST(GifAnimation, RefusesWhatAGifCannotHold) {
    testing_support::TempDir dir;
    // The frames below point into these vectors: 16 and 64 one-byte pixels, and 3 * 4 * 4 = 48
    // bytes for the three-byte format.
    Bytes small(4 * 4), large(8 * 8), wide(3 * 4 * 4);
    struct Case {
        const char* what;
        RasterImage second;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"a frame larger than the first", RasterImage(large.data(), PixelFormat::Indexed8, 0, 8, 8),
         ErrorCode::BadFormat},
        {"a true-colour frame", RasterImage(wide.data(), PixelFormat::Bgr24, 0, 4, 4), ErrorCode::BadFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageList list(2);
        ASSERT_EQ(list.setImage(RasterImage(small.data(), PixelFormat::Indexed8, 0, 4, 4), true, 0), ErrorCode::Ok);
        // The list has to accept both odd frames, so the refusal comes from the save.
        ASSERT_EQ(list.setImage(c.second, true, 1), ErrorCode::Ok);
        const std::string path = dir.file("refused.gif");
        EXPECT_EQ(saveAnimation(path.c_str(), list, 25), c.expected);
        ErrorCode result = ErrorCode::Ok;
        EXPECT_EQ(loadAnimation(path.c_str(), result), nullptr) << "no file is left behind";
    }
}

}  // namespace
}  // namespace graphics
