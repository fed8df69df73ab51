// Descriptors of pixel blocks in memory: RasterInfo, and RasterImage with a hot spot.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/pixel_format.h"

namespace graphics {

class Palette;

// Describes pixels it does not own: copying a RasterInfo shares its pixels and
// palette and frees nothing. Whoever made the pixel memory frees it with freePixels.
struct RasterInfo {
    uint8_t* pixels = nullptr;  // first byte of the top row
    PixelFormat format = PixelFormat::Indexed8;
    // Nonzero: as a drawing source, pixels of value 0 leave the target unchanged.
    uint8_t transparent = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t pitch = 0;  // bytes from one row to the next
    int32_t size = 0;   // pitch * height; for RunPacked8 the packed length
    Palette* palette = nullptr;

    RasterInfo() = default;
    // Over pixels, or over new pixels (allocPixels(size)) when pixels is null; the
    // caller tests pixels for null to find an allocation failure. A pitch of 0
    // means bytesPerPixel(format) * width; when that does not fit 16 bits the
    // pitch and size are 0 and no memory is taken. Sizes from files come
    // through describePicture (picture_size.h) instead.
    RasterInfo(uint8_t* pixels, PixelFormat format, uint8_t transparent, int16_t width, int16_t height,
               int16_t pitch = 0);
    // A descriptor whose memory is attached later: no allocation, pixels null.
    RasterInfo(PixelFormat format, int16_t width, int16_t height, int16_t pitch = 0);

    // The rectangle at (x, y) of the parent, sharing its pixels; nothing is clipped.
    static RasterInfo subRaster(const RasterInfo& parent, int16_t x, int16_t y, int16_t width, int16_t height);

    // n bytes of uninitialised memory, or null when there is not enough (or n < 0).
    static uint8_t* allocPixels(int32_t n);
    // n bytes of zeroed memory, or null; large blocks cost nothing until written.
    static uint8_t* allocClearedPixels(int32_t n);
    static void freePixels(uint8_t* pixels);

    // Makes this an independent, tightly packed copy of other with pixel memory of
    // its own (a RunPacked8 copy keeps its source's pitch and size). The palette
    // is shared. On OutOfMemory the fields are copied and pixels is null; a row
    // wider than 32767 bytes is LimitExceeded with pixels null.
    ErrorCode copyFrom(const RasterInfo& other);
};

// Frees a picture handed out with pixels and a colour table of its own (what a
// load gives the caller) and leaves the descriptor without either; an empty
// descriptor is left as it is.
void releasePicture(RasterInfo& picture);

// A RasterInfo with a hot spot: the point placed at its owner's position.
struct RasterImage : RasterInfo {
    int16_t hotX = 0;
    int16_t hotY = 0;

    using RasterInfo::RasterInfo;
    RasterImage() = default;
    // The raster with its hot spot at (0, 0).
    explicit RasterImage(const RasterInfo& info) : RasterInfo(info) {}

    // The RasterInfo copy, then the hot spot when that succeeded.
    ErrorCode copyFrom(const RasterImage& other);
};

}  // namespace graphics
