// Checked sizes for rasters made from files, and the largest-picture setting.
#include "graphics/core/picture_size.h"

#include <atomic>

#include "graphics/core/failure_reason.h"

namespace graphics {

namespace {

// Turns claimed picture sizes into a RasterInfo, or refuses them with a reason. describePicture
// checks format, sides, pitch and pixel count in 64 bits, and narrows to the smaller fields only
// when all have passed. The pixel limit is one atomic shared by all threads.
constexpr int64_t largestField = INT16_MAX;

std::atomic<int64_t> largestPixels{defaultLargestPicture};

bool fitsField(int64_t value) { return value >= 1 && value <= largestField; }

}  // namespace

// A negative number is stored as 0 and so also means no limit.
void setLargestPicture(int64_t pixels) { largestPixels.store(pixels > 0 ? pixels : 0); }

int64_t largestPicture() { return largestPixels.load(); }

ErrorCode describePicture(PixelFormat format, int64_t width, int64_t height, int64_t pitch, RasterInfo& out) {
    const int64_t bytes = bytesPerPixel(format);
    if (bytes == 0)
        return failWith(ErrorCode::BadFormat, "pixel format %d is not one a picture can have",
                        static_cast<int>(format));
    if (!fitsField(width) || !fitsField(height)) {
        return failWith(ErrorCode::BadFormat, "picture of %lld x %lld pixels: each side must be 1 to 32767",
                        static_cast<long long>(width), static_cast<long long>(height));
    }
    // Both extents are at most 32767 here, so none of these products overflows.
    const int64_t rowBytes = bytes * width;
    const int64_t rowPitch = pitch == 0 ? rowBytes : pitch;
    // Sides that fit can still make too long a row: 10923 Bgr24 pixels need 32769 bytes.
    if (rowPitch < rowBytes || !fitsField(rowPitch)) {
        return failWith(ErrorCode::BadFormat, "rows of %lld bytes cannot hold %lld pixels of %lld bytes",
                        static_cast<long long>(rowPitch), static_cast<long long>(width), static_cast<long long>(bytes));
    }
    // Read once, so that the test and the message use the same limit.
    const int64_t limit = largestPicture();
    if (limit != 0 && width * height > limit) {
        return failWith(ErrorCode::LimitExceeded, "picture of %lld x %lld pixels is over the limit of %lld pixels",
                        static_cast<long long>(width), static_cast<long long>(height), static_cast<long long>(limit));
    }

    RasterInfo picture;
    picture.format = format;
    picture.width = static_cast<int16_t>(width);
    picture.height = static_cast<int16_t>(height);
    picture.pitch = static_cast<int16_t>(rowPitch);
    // At most 32767 * 32767 = 1073676289, which fits 32 bits.
    picture.size = static_cast<int32_t>(rowPitch * height);
    // Replaces every field, so a pixel or palette pointer that out held is overwritten without
    // being freed.
    out = picture;
    return ErrorCode::Ok;
}

}  // namespace graphics
