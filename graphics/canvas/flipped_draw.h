// Images drawn mirrored left to right, top to bottom, or both, on every
// surface and in every image format the canvas draws.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/core/raster_info.h"

namespace graphics {

enum class Flip : uint8_t {
    None = 0,
    Horizontal = 1,  // columns right to left
    Vertical = 2,    // rows bottom to top
    Both = 3,        // the same as a half turn
};

// The mirrored image with its top-left pixel at (x, y): pixel (j, i) of the
// image lands on (x + width - 1 - j, y + i) flipped horizontally, on
// (x + j, y + height - 1 - i) vertically. Transparency, palettes and formats
// (Indexed8, Rgb555, Bgr24, RunPacked8) work as in drawImage, each row going
// to the surface as a one-row image; packed images are unpacked row by row
// (their zeros are skipped when transparent, as in drawRunPacked8Clipped).
// The plain form draws inside the raster, the Clipped form inside clip.
void drawImageFlipped(Canvas& canvas, const RasterInfo& image, int32_t x, int32_t y, Flip flip);
void drawImageFlippedClipped(Canvas& canvas, const RasterInfo& image, int32_t x, int32_t y, Flip flip);

}  // namespace graphics
