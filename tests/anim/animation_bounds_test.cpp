// Small animation files that claim much: many large frames, or picture chunks
// repeated in one frame. A whole load stays within the animation limit, a
// frame's decoding within a multiple of its pixels, and skipping frames costs
// their bytes alone. The hostile loads run in children with memory and CPU limits.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/flic_bytes.h"
#include "graphics/anim/animation_file.h"
#include "graphics/anim/animation_limit.h"
#include "graphics/anim/flic_codec.h"
#include "graphics/imagefiles/file_extension.h"
#include "support/bounded_child.h"
#include "support/build_features.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;

constexpr int black = 13, byteRun = 15, fliCopy = 16, colour256 = 4;
constexpr int64_t megabyte = int64_t{1} << 20;

int codeOf(ErrorCode code) { return -static_cast<int>(code); }

FlicHeader flc(int frames, int width, int height) {
    FlicHeader h;
    h.magic = 0xAF12;
    h.flags = 3;
    h.frames = frames;
    h.width = width;
    h.height = height;
    h.speed = 20;
    return h;
}

// frames frames of width x height, each a bare frame header: every one passes
// the largest-picture limit, but together they claim frames times its pixels.
Bytes bareFrames(int frames, int width, int height) {
    return flicFile(flc(frames, width, height), std::vector<Bytes>(static_cast<size_t>(frames), frame({})));
}

// One frame of width x height holding count BLACK chunks.
Bytes repeatedBlack(int count, int width, int height) {
    return flicFile(flc(1, width, height), {frame(std::vector<Bytes>(static_cast<size_t>(count), chunk(black, {})))});
}

class ScopedLargestAnimation {
public:
    explicit ScopedLargestAnimation(int64_t bytes) : saved_(graphics::largestAnimation()) {
        graphics::setLargestAnimation(bytes);
    }
    ~ScopedLargestAnimation() { graphics::setLargestAnimation(saved_); }
    ScopedLargestAnimation(const ScopedLargestAnimation&) = delete;
    ScopedLargestAnimation& operator=(const ScopedLargestAnimation&) = delete;

private:
    int64_t saved_;
};

ErrorCode loadFlc(const Bytes& file) {
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::ImageList> frames(
        graphics::loadAnimationMemory(file.data(), file.size(), graphics::extensionCode("FLC"), result));
    EXPECT_EQ(frames == nullptr, result != ErrorCode::Ok);
    return result;
}

TEST(AnimationLimit, IsOneGibibyteUnlessSetAndZeroMeansNone) {
    EXPECT_EQ(graphics::largestAnimation(), graphics::defaultLargestAnimation);
    EXPECT_EQ(graphics::defaultLargestAnimation, int64_t{1} << 30);
    const ScopedLargestAnimation none(-5);
    EXPECT_EQ(graphics::largestAnimation(), 0);
}

TEST(AnimationLimit, HoldsTheFramesOfALoadTogether) {
    // Three frames of 10 x 10: 300 bytes in all. The load that passes the limit
    // fails on the frame that would pass it and leaves nothing allocated (the
    // sanitizer build checks that).
    const Bytes file = bareFrames(3, 10, 10);
    struct Case {
        int64_t limit;
        ErrorCode expected;
    };
    for (const Case c : {Case{300, ErrorCode::Ok}, Case{299, ErrorCode::LimitExceeded},
                         Case{99, ErrorCode::LimitExceeded}, Case{0, ErrorCode::Ok}}) {
        const ScopedLargestAnimation limit(c.limit);
        EXPECT_EQ(loadFlc(file), c.expected) << "limit " << c.limit;
    }
    // Frames read one at a time, the way players and the palette8 tool read,
    // are not held by it.
    const ScopedLargestAnimation limit(99);
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(
        graphics::openAnimationMemory(file.data(), file.size(), graphics::extensionCode("FLC"), result));
    ASSERT_NE(codec, nullptr);
    for (int i = 0; i < 3; ++i) {
        graphics::RasterInfo frame;
        ASSERT_EQ(codec->readFrame(frame, nullptr), ErrorCode::Ok);
        graphics::RasterInfo::freePixels(frame.pixels);
    }
    // A codec's own bound works for any reader.
    codec->rewindFrames();
    codec->frameMemoryLeft = 150;
    graphics::RasterInfo first, second;
    EXPECT_EQ(codec->readFrame(first, nullptr), ErrorCode::Ok);
    EXPECT_EQ(codec->readFrame(second, nullptr), ErrorCode::LimitExceeded);
    EXPECT_EQ(second.pixels, nullptr);
    EXPECT_EQ(codec->frameMemoryLeft, 50);
    graphics::RasterInfo::freePixels(first.pixels);
}

TEST(AnimationBoundsDeathTest, ManyLargeFramesStopAtTheLimit) {
    SKIP_WITHOUT_PROCESSES();
    // 48 bare frames of 16384 x 8192 in 896 bytes claim 6 GiB. With a limit of
    // 256 MiB the load must fail within that and 128 MiB more.
    const Bytes file = bareFrames(48, 16384, 8192);
    ASSERT_LT(file.size(), 1000u);
    const testing_support::BoundedOutcome outcome = testing_support::runBounded(384 * megabyte, 60, [&] {
        const ScopedLargestAnimation limit(256 * megabyte);
        return codeOf(loadFlc(file));
    });
    EXPECT_TRUE(outcome.exited && outcome.code == codeOf(ErrorCode::LimitExceeded))
        << outcome.describe() << "; OutOfMemory (1) means the frames were not bounded";
}

TEST(AnimationBoundsDeathTest, RepeatedPictureChunksAreRefusedNotRedone) {
    SKIP_WITHOUT_PROCESSES();
    // One 16384 x 8192 frame of 65535 six-byte BLACK chunks: each chunk would
    // clear the whole frame again (minutes of work for 393 KB of file).
    const Bytes file = repeatedBlack(65535, 16384, 8192);
    const testing_support::BoundedOutcome outcome =
        testing_support::runBounded(384 * megabyte, 20, [&] { return codeOf(loadFlc(file)); });
    EXPECT_TRUE(outcome.exited && outcome.code == codeOf(ErrorCode::LimitExceeded)) << outcome.describe();
}

TEST(FlicChunkLimit, EightPictureChunksAFrameAndNoMore) {
    const ScopedLargestAnimation none(0);
    EXPECT_EQ(loadFlc(repeatedBlack(8, 4, 3)), ErrorCode::Ok);
    EXPECT_EQ(loadFlc(repeatedBlack(9, 4, 3)), ErrorCode::LimitExceeded);
    // Only picture chunks count: colour chunks after the first are not decoded.
    std::vector<Bytes> chunks(1000, chunk(colour256, colourPayload({})));
    chunks.push_back(chunk(fliCopy, Bytes(12, 7)));
    const Bytes file = flicFile(flc(1, 4, 3), {frame(chunks)});
    EXPECT_EQ(loadFlc(file), ErrorCode::Ok);
}

TEST(FlicSkip, DescribesFramesAsReadingThemWould) {
    // A palette, a picture, a frame without picture and a repeated picture:
    // skipping checks the same headers, takes the colours and counts the
    // picture chunks, but decodes nothing.
    const Bytes file = flicFile(flc(3, 4, 3), {frame({greyColours(), chunk(fliCopy, Bytes(12, 9))}), frame({}),
                                               frame({chunk(byteRun, Bytes(3, 0)), chunk(black, {})})});
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(
        graphics::openAnimationMemory(file.data(), file.size(), graphics::extensionCode("FLC"), result));
    ASSERT_NE(codec, nullptr);
    auto& flic = dynamic_cast<graphics::FlicCodec&>(*codec);
    const int pictures[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        graphics::RasterImage frame;
        ASSERT_EQ(codec->skipFrame(frame), ErrorCode::Ok) << i;
        EXPECT_EQ(frame.pixels, nullptr);
        EXPECT_EQ(frame.format, graphics::PixelFormat::Indexed8);
        EXPECT_EQ(frame.width, 4);
        EXPECT_EQ(frame.height, 3);
        EXPECT_EQ(frame.transparent, 1);
        EXPECT_EQ(flic.pictureChunks, pictures[i]);
        if (i == 0) {
            EXPECT_NE(codec->palette, nullptr);
        }
    }
    graphics::RasterImage past;
    EXPECT_EQ(codec->skipFrame(past), ErrorCode::LimitExceeded);
    // The BYTE_RUN chunk is too short for its picture: skipping did not look,
    // reading does.
    codec->rewindFrames();
    graphics::RasterImage skipped;
    ASSERT_EQ(codec->skipFrame(skipped), ErrorCode::Ok);
    ASSERT_EQ(codec->skipFrame(skipped), ErrorCode::Ok);
    graphics::RasterImage third;
    EXPECT_EQ(codec->readFrameImage(third, nullptr), ErrorCode::BadFormat);
}

TEST(AsaSkip, DescribesFramesAsReadingThemWould) {
    // Frames of two sizes, formats and hot spots, one stored packed.
    graphics::ImageList list;
    std::vector<uint8_t> plain(5 * 4, 7), rgb(3 * 2 * 3, 9);
    graphics::RasterImage first(graphics::RasterInfo(plain.data(), graphics::PixelFormat::Indexed8, 1, 5, 4));
    first.hotX = 2;
    first.hotY = 1;
    graphics::RasterImage second(graphics::RasterInfo(rgb.data(), graphics::PixelFormat::Bgr24, 0, 3, 2));
    ASSERT_EQ(list.setImage(first, true, 0), ErrorCode::Ok);
    ASSERT_EQ(list.setImage(second, true, 1), ErrorCode::Ok);
    testing_support::TempDir dir;
    const std::string name = dir.file("two.asa");
    ASSERT_EQ(graphics::saveAnimation(name.c_str(), list, 256), ErrorCode::Ok);
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(name.c_str(), true, result));
    ASSERT_NE(codec, nullptr);
    std::vector<graphics::RasterImage> skipped(2), read(2);
    for (graphics::RasterImage& frame : skipped) ASSERT_EQ(codec->skipFrame(frame), ErrorCode::Ok);
    codec->rewindFrames();
    for (graphics::RasterImage& frame : read) ASSERT_EQ(codec->readFrameImage(frame, nullptr), ErrorCode::Ok);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(skipped[i].pixels, nullptr);
        EXPECT_EQ(skipped[i].format, read[i].format);
        EXPECT_EQ(skipped[i].width, read[i].width);
        EXPECT_EQ(skipped[i].height, read[i].height);
        EXPECT_EQ(skipped[i].size, read[i].size);
        EXPECT_EQ(skipped[i].hotX, read[i].hotX);
        EXPECT_EQ(skipped[i].hotY, read[i].hotY);
        EXPECT_EQ(skipped[i].transparent, read[i].transparent);
        graphics::RasterInfo::freePixels(read[i].pixels);
    }
    EXPECT_EQ(read[0].format, graphics::PixelFormat::RunPacked8);
    EXPECT_EQ(read[0].hotX, 2);
}

TEST(FlicSkip, EveryPassDecodesAlikeWhenTheColoursComeLate) {
    // A colour chunk after the first picture: zeros of the first frame stay 0
    // in every pass, not only in the first.
    const Bytes file = flicFile(
        flc(2, 4, 3), {frame({chunk(fliCopy, Bytes(12, 0))}), frame({greyColours(), chunk(fliCopy, Bytes(12, 0))})});
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<graphics::AnimCodec> codec(
        graphics::openAnimationMemory(file.data(), file.size(), graphics::extensionCode("FLC"), result));
    ASSERT_NE(codec, nullptr);
    std::vector<std::vector<uint8_t>> passes;
    for (int pass = 0; pass < 2; ++pass) {
        codec->rewindFrames();
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 2; ++i) {
            graphics::RasterInfo frame;
            ASSERT_EQ(codec->readFrame(frame, nullptr), ErrorCode::Ok);
            pixels.insert(pixels.end(), frame.pixels, frame.pixels + frame.size);
            graphics::RasterInfo::freePixels(frame.pixels);
        }
        passes.push_back(pixels);
    }
    EXPECT_EQ(passes[0], passes[1]);
    EXPECT_EQ(passes[0][0], 0);   // before the colours, 0 stays unset
    EXPECT_NE(passes[0][12], 0);  // after them, it is the colour nearest 0
}

TEST(AnimationBoundsDeathTest, SkippingCostsTheBytesNotThePixels) {
    SKIP_WITHOUT_PROCESSES();
    // 32767 bare frames of 16384 x 8192: 524 KB claiming 4 TiB. Describing
    // them all takes no frame memory and little time.
    const Bytes file = bareFrames(32767, 16384, 8192);
    const testing_support::BoundedOutcome outcome = testing_support::runBounded(64 * megabyte, 10, [&] {
        ErrorCode result = ErrorCode::Ok;
        std::unique_ptr<graphics::AnimCodec> codec(
            graphics::openAnimationMemory(file.data(), file.size(), graphics::extensionCode("FLC"), result));
        if (codec == nullptr) return 100;
        for (int i = 0; i < 32767; ++i) {
            graphics::RasterImage frame;
            if (codec->skipFrame(frame) != ErrorCode::Ok || frame.width != 16384) return 101;
        }
        return codec->frameIndex == 32767 ? 0 : 102;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

}  // namespace
}  // namespace palette8_test
