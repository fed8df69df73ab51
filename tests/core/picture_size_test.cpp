// The checked gate from file sizes to a raster's 16-bit fields, and the
// largest-picture limit it applies.
#include "graphics/core/picture_size.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "support/largest_picture.h"

namespace graphics {
namespace {

using testing_support::ScopedLargestPicture;

// Tests describePicture, which takes 64-bit sizes and either fills a RasterInfo or returns an
// error. Sizes that a 16-bit field cannot hold give BadFormat, while sizes that fit but exceed the
// adjustable limit give LimitExceeded. The limit is state outside the function, so the tests set
// it through scoped objects. The last test checks that the RasterInfo constructors and copyFrom
// keep the same pitch bound.
TEST(PictureSize, DefaultLimitIsTwoToTheTwentySeventhPixels) {
    EXPECT_EQ(defaultLargestPicture, int64_t{16384} * 8192);
    EXPECT_EQ(largestPicture(), defaultLargestPicture);
}

TEST(PictureSize, ExtentsOutsideTheSixteenBitFieldsAreBadFormat) {
    // The default limit has to be off here: 32767 x 32767 is 1,073,676,289 pixels, far above
    // 134,217,728, and would give LimitExceeded instead of Ok.
    const ScopedLargestPicture none(0);
    struct Case {
        int64_t width, height;
        ErrorCode expected;
    };
    // Every place a 16-bit field wraps, and the values around the valid range.
    const Case cases[] = {
        {32767, 1, ErrorCode::Ok},
        {1, 32767, ErrorCode::Ok},
        {32767, 32767, ErrorCode::Ok},
        {32768, 1, ErrorCode::BadFormat},
        {1, 32768, ErrorCode::BadFormat},
        {65535, 1, ErrorCode::BadFormat},
        {1, 65535, ErrorCode::BadFormat},
        {65536, 1, ErrorCode::BadFormat},
        {1, 65536, ErrorCode::BadFormat},
        {0, 1, ErrorCode::BadFormat},
        {1, 0, ErrorCode::BadFormat},
        {-1, 1, ErrorCode::BadFormat},
        {1, -65536, ErrorCode::BadFormat},
        {int64_t{1} << 32, 1, ErrorCode::BadFormat},
        {1, INT64_MAX, ErrorCode::BadFormat},
    };
    // Cut to 16 bits, 65535 would become -1 and 65536 would become 0, and 2^32 would be 0 even in
    // 32 bits. The comparison therefore has to happen on the full 64-bit values.
    for (const Case& c : cases) {
        RasterInfo out;
        // A value that none of the cases uses, so a write on a failing path would be seen.
        out.width = 7;
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, c.width, c.height, 0, out), c.expected)
            << c.width << " x " << c.height;
        if (c.expected == ErrorCode::Ok) {
            EXPECT_EQ(out.width, c.width);
            EXPECT_EQ(out.height, c.height);
            EXPECT_EQ(out.size, c.width * c.height);
        } else {
            EXPECT_EQ(out.width, 7) << "left alone on failure";
        }
        // Describing a picture allocates nothing, whether it succeeds or fails. The pixels are
        // left to the caller.
        EXPECT_EQ(out.pixels, nullptr);
    }
}

TEST(PictureSize, PitchMustHoldARowAndFitSixteenBits) {
    struct Case {
        PixelFormat format;
        int64_t width, pitch;
        ErrorCode expected;
        int16_t pitchOut;
    };
    // A pitch of 0 asks for the packed row. For Rgb555, 16383 pixels need 32766 bytes and fit,
    // while 16384 need 32768, one more than an int16_t holds. A pitch that is given is kept if it
    // covers the row, as 8 does for 5 pixels.
    const Case cases[] = {
        {PixelFormat::Bgr24, 10922, 0, ErrorCode::Ok, 32766},
        {PixelFormat::Bgr24, 10923, 0, ErrorCode::BadFormat, 0},  // 32769 bytes
        {PixelFormat::Bgr24, 21846, 0, ErrorCode::BadFormat, 0},  // 65538: would wrap to 2
        {PixelFormat::Rgb555, 16383, 0, ErrorCode::Ok, 32766},
        {PixelFormat::Rgb555, 16384, 0, ErrorCode::BadFormat, 0},
        {PixelFormat::Indexed8, 5, 8, ErrorCode::Ok, 8},
        {PixelFormat::Indexed8, 5, 4, ErrorCode::BadFormat, 0},  // rows would overlap
        {PixelFormat::Indexed8, 32764, 32768, ErrorCode::BadFormat, 0},
        {PixelFormat::Indexed8, 5, -8, ErrorCode::BadFormat, 0},
        {static_cast<PixelFormat>(9), 5, 0, ErrorCode::BadFormat, 0},
    };
    for (const Case& c : cases) {
        RasterInfo out;
        EXPECT_EQ(describePicture(c.format, c.width, 3, c.pitch, out), c.expected) << c.width << " / " << c.pitch;
        if (c.expected == ErrorCode::Ok) {
            EXPECT_EQ(out.pitch, c.pitchOut);
            // The size counts padding: pitch 8 over 3 rows gives 24 bytes, not 15.
            EXPECT_EQ(out.size, c.pitchOut * 3);
            EXPECT_EQ(out.format, c.format);
        }
    }
}

TEST(PictureSize, LimitIsInclusiveAndZeroMeansNone) {
    RasterInfo out;
    {
        // Each block ends its scoped limit before the next one begins. Under this one 10 x 10 and
        // 100 x 1 land exactly on the limit and pass, and 101 x 1 is one over.
        const ScopedLargestPicture limit(100);
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 10, 10, 0, out), ErrorCode::Ok);
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 100, 1, 0, out), ErrorCode::Ok);
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 101, 1, 0, out), ErrorCode::LimitExceeded);
        EXPECT_EQ(describePicture(PixelFormat::Bgr24, 10, 11, 0, out), ErrorCode::LimitExceeded);
        // Sizes that do not fit at all are malformed whatever the limit.
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 1, 65536, 0, out), ErrorCode::BadFormat);
    }
    {
        const ScopedLargestPicture defaults(defaultLargestPicture);
        // 16384 x 8192 equals the default limit exactly. One more column adds 8192 pixels and is
        // refused.
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 16384, 8192, 0, out), ErrorCode::Ok);
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 16385, 8192, 0, out), ErrorCode::LimitExceeded);
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 32767, 32767, 0, out), ErrorCode::LimitExceeded);
    }
    {
        const ScopedLargestPicture none(0);
        EXPECT_EQ(largestPicture(), 0);
        EXPECT_EQ(describePicture(PixelFormat::Indexed8, 32767, 32767, 0, out), ErrorCode::Ok);
        EXPECT_EQ(out.size, 32767 * 32767);
    }
    const ScopedLargestPicture negative(-5);
    EXPECT_EQ(largestPicture(), 0) << "a negative limit means none";
}

TEST(RasterInfo, DefaultPitchThatDoesNotFitTakesNoMemory) {
    // 10923 pixels of three bytes need 32769 bytes a row: no 16-bit pitch holds it.
    const RasterInfo wide(nullptr, PixelFormat::Bgr24, 0, 10923, 2);
    // Null pixels ask this constructor to allocate, so a pointer that is still null shows that it
    // gave up first.
    EXPECT_EQ(wide.pixels, nullptr);
    EXPECT_EQ(wide.pitch, 0);
    EXPECT_EQ(wide.size, 0);
    // 21846 pixels would wrap to a pitch of 2 and a block far too small for the rows.
    const RasterInfo wrapping(PixelFormat::Bgr24, 21846, 2);
    EXPECT_EQ(wrapping.pitch, 0);
    EXPECT_EQ(wrapping.size, 0);

    // An explicit pitch gets past the default-pitch calculation, so the raster claims 21846 pixels
    // in rows of 100 bytes. A packed copy would need 65538 bytes a row, which no pitch can hold,
    // and copyFrom must refuse before it reads past the 200 bytes of memory.
    RasterInfo broken(PixelFormat::Bgr24, 21846, 2, 100);
    uint8_t memory[200] = {};
    broken.pixels = memory;
    RasterInfo copy;
    EXPECT_EQ(copy.copyFrom(broken), ErrorCode::LimitExceeded);
    EXPECT_EQ(copy.pixels, nullptr);
}

}  // namespace
}  // namespace graphics
