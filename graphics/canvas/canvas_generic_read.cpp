// Copying an area of the canvas into an Indexed8, Rgb555 or Bgr24 raster
// through the pixel primitives.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clipping.h"

namespace graphics {

namespace {

// The raster is passed as const, but its pixels pointer still allows writing, which is how a const
// target gets filled.
uint8_t* targetRow(const RasterInfo& target, int32_t row) {
    return target.pixels + static_cast<intptr_t>(row) * target.pitch;
}

}  // namespace

void Canvas::readIndexed8Clipped(const RasterInfo& target, int32_t x, int32_t y) {
    ClippedImage part;
    // Only the part of the target that lies over clip is written; the rest keeps its old contents,
    // unlike the clipped single-pixel reads, which give 0 there.
    if (clipImage(clip, target, x, y, 1, part)) readIndexed8(part.image, part.x, part.y);
}

void Canvas::readIndexed8(const RasterInfo& target, int32_t x, int32_t y) {
    for (int32_t i = 0; i < target.height; ++i) {
        uint8_t* out = targetRow(target, i);
        // There is no transparency test on reading: zeros are stored too, whatever
        // target.transparent says.
        for (int32_t j = 0; j < target.width; ++j) out[j] = getPixelIndex(x + j, y + i);
    }
}

void Canvas::readRgb555Clipped(const RasterInfo& target, int32_t x, int32_t y) {
    ClippedImage part;
    if (clipImage(clip, target, x, y, 2, part)) readRgb555(part.image, part.x, part.y);
}

// Stored little-endian, as Rgb555 rasters are.
void Canvas::readRgb555(const RasterInfo& target, int32_t x, int32_t y) {
    for (int32_t i = 0; i < target.height; ++i) {
        uint8_t* out = targetRow(target, i);
        for (int32_t j = 0; j < target.width; ++j) {
            const uint16_t v = getPixel555(x + j, y + i);
            // Low byte first, so 0x1234 is stored as 0x34, 0x12, the order drawRgb555 puts back
            // together.
            out[2 * j] = static_cast<uint8_t>(v);
            out[2 * j + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
}

void Canvas::readBgr24Clipped(const RasterInfo& target, int32_t x, int32_t y) {
    ClippedImage part;
    if (clipImage(clip, target, x, y, 3, part)) readBgr24(part.image, part.x, part.y);
}

void Canvas::readBgr24(const RasterInfo& target, int32_t x, int32_t y) {
    for (int32_t i = 0; i < target.height; ++i) {
        uint8_t* out = targetRow(target, i);
        // Each pixel goes straight into its three bytes of the row: pixel 2 starts at byte 6.
        for (int32_t j = 0; j < target.width; ++j) getPixelBgr(x + j, y + i, out + 3 * j);
    }
}

}  // namespace graphics
