// Checked sizes for rasters made from files, and the largest-picture setting.
#include "graphics/core/picture_size.h"

#include <atomic>

namespace graphics {

namespace {

// Upper bound of the raster's int16_t fields; width, height and pitch are all held to it before
// any cast.
constexpr int64_t largestField = INT16_MAX;

std::atomic<int64_t> largestPixels{defaultLargestPicture};

bool fitsField(int64_t value) { return value >= 1 && value <= largestField; }

}  // namespace

// A negative value is stored as 0, so it means no limit.
void setLargestPicture(int64_t pixels) { largestPixels.store(pixels > 0 ? pixels : 0); }

int64_t largestPicture() { return largestPixels.load(); }

ErrorCode describePicture(PixelFormat format, int64_t width, int64_t height, int64_t pitch, RasterInfo& out) {
    const int64_t bytes = bytesPerPixel(format);
    if (bytes == 0 || !fitsField(width) || !fitsField(height)) return ErrorCode::BadFormat;
    // Both extents are at most 32767 here, so none of these products overflows.
    const int64_t rowBytes = bytes * width;
    const int64_t rowPitch = pitch == 0 ? rowBytes : pitch;
    // A Bgr24 width of 10922 gives 32766 bytes and passes; 10923 gives 32769 and is refused
    // although the width itself fits.
    if (rowPitch < rowBytes || !fitsField(rowPitch)) return ErrorCode::BadFormat;
    // Read once, so the zero test and the comparison see the same limit even if another thread
    // changes it.
    const int64_t limit = largestPicture();
    if (limit != 0 && width * height > limit) return ErrorCode::LimitExceeded;

    RasterInfo picture;
    picture.format = format;
    picture.width = static_cast<int16_t>(width);
    picture.height = static_cast<int16_t>(height);
    picture.pitch = static_cast<int16_t>(rowPitch);
    // At most 32767 * 32767 = 1073676289, which fits 32 bits.
    picture.size = static_cast<int32_t>(rowPitch * height);
    out = picture;
    return ErrorCode::Ok;
}

}  // namespace graphics
