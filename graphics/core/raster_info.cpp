// Construction, sub-rasters and copies of pixel descriptors.
#include "graphics/core/raster_info.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/core/palette.h"

namespace graphics {

namespace {

// A row's bytes in wide arithmetic: three bytes a pixel overflow the 16-bit
// pitch from a width of 10923.
int32_t rowBytes(PixelFormat format, int16_t width) { return int32_t{bytesPerPixel(format)} * width; }

// The given pitch, or the row's bytes when it is 0; 0 when those do not fit
// the field (or the width is negative), so that nothing is sized from a wrapped value.
int16_t defaultPitch(PixelFormat format, int16_t width, int16_t pitch) {
    if (pitch != 0) return pitch;
    const int32_t bytes = rowBytes(format, width);
    return bytes >= 0 && bytes <= INT16_MAX ? static_cast<int16_t>(bytes) : int16_t{0};
}

}  // namespace

RasterInfo::RasterInfo(uint8_t* pixels_, PixelFormat format_, uint8_t transparent_, int16_t width_, int16_t height_,
                       int16_t pitch_)
    : pixels(pixels_),
      format(format_),
      transparent(transparent_),
      width(width_),
      height(height_),
      pitch(defaultPitch(format_, width_, pitch_)),
      size(static_cast<int32_t>(pitch) * height_) {
    // A row that does not fit the pitch gets no memory: the caller sees null.
    if (pixels == nullptr && (pitch != 0 || rowBytes(format, width) == 0)) {
        pixels = allocPixels(size);
    }
}

RasterInfo::RasterInfo(PixelFormat format_, int16_t width_, int16_t height_, int16_t pitch_)
    : format(format_),
      width(width_),
      height(height_),
      pitch(defaultPitch(format_, width_, pitch_)),
      size(static_cast<int32_t>(pitch) * height_) {}

RasterInfo RasterInfo::subRaster(const RasterInfo& parent, int16_t x, int16_t y, int16_t width, int16_t height) {
    RasterInfo sub;
    sub.format = parent.format;
    sub.transparent = parent.transparent;
    sub.pitch = parent.pitch;
    sub.palette = parent.palette;
    sub.pixels = parent.pixels + x * bytesPerPixel(parent.format) + y * parent.pitch;
    sub.width = width;
    sub.height = height;
    sub.size = static_cast<int32_t>(parent.pitch) * height;
    return sub;
}

uint8_t* RasterInfo::allocPixels(int32_t n) {
    if (n < 0) {
        return nullptr;
    }
    // malloc(0) may give null; one byte keeps an empty raster distinguishable from a failure.
    return static_cast<uint8_t*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
}

uint8_t* RasterInfo::allocClearedPixels(int32_t n) {
    if (n < 0) {
        return nullptr;
    }
    return static_cast<uint8_t*>(std::calloc(n > 0 ? static_cast<size_t>(n) : 1, 1));
}

void RasterInfo::freePixels(uint8_t* pixels) { std::free(pixels); }

void releasePicture(RasterInfo& picture) {
    RasterInfo::freePixels(picture.pixels);
    picture.pixels = nullptr;
    delete picture.palette;
    picture.palette = nullptr;
}

ErrorCode RasterInfo::copyFrom(const RasterInfo& other) {
    format = other.format;
    transparent = other.transparent;
    width = other.width;
    height = other.height;
    pitch = other.pitch;
    size = other.size;
    palette = other.palette;
    if (format != PixelFormat::RunPacked8) {
        const int32_t tight = rowBytes(format, width);
        // Rows wider than any pitch can hold come from a broken descriptor.
        if (tight > INT16_MAX) {
            pixels = nullptr;
            return ErrorCode::LimitExceeded;
        }
        if (tight != other.pitch) {
            pitch = static_cast<int16_t>(tight);
            size = static_cast<int32_t>(pitch) * height;
        }
    }
    pixels = allocPixels(size);
    if (pixels == nullptr) {
        return ErrorCode::OutOfMemory;
    }
    if (pitch == other.pitch) {
        if (size > 0) std::memcpy(pixels, other.pixels, static_cast<size_t>(size));
    } else {
        const uint8_t* source = other.pixels;
        uint8_t* target = pixels;
        for (int row = 0; row < height; ++row) {
            std::memcpy(target, source, static_cast<size_t>(pitch));
            source += other.pitch;
            target += pitch;
        }
    }
    return ErrorCode::Ok;
}

ErrorCode RasterImage::copyFrom(const RasterImage& other) {
    const ErrorCode result = RasterInfo::copyFrom(other);
    if (result == ErrorCode::Ok) {
        hotX = other.hotX;
        hotY = other.hotY;
    }
    return result;
}

}  // namespace graphics
