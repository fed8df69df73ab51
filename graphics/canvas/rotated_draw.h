// Indexed8 images turned and scaled about their hot spot, sampled at the
// nearest pixel, value 0 transparent.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/core/fixed.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// Draws image turned anticlockwise on the screen by degrees (Fixed degrees,
// degrees * 256) and scaled by scale / 256 (256: the image's own size), with
// its hot spot (the corner of pixel (hotX, hotY)) at the point (x, y). Each
// canvas pixel whose centre maps inside the image takes the source pixel its
// centre maps into; source value 0 is never drawn. A half turn or a quarter
// turn at scale 256 is therefore an exact mirror or transposition of the
// pixels, and no turn at scale 256 is drawImage at (x - hotX, y - hotY).
// Only Indexed8 images are drawn; scale must be 1 .. 65536. The plain form
// draws inside the raster, the Clipped form inside clip.
void drawImageRotated(Canvas& canvas, const RasterImage& image, int32_t x, int32_t y, Fixed degrees, int32_t scale);
void drawImageRotatedClipped(Canvas& canvas, const RasterImage& image, int32_t x, int32_t y, Fixed degrees,
                             int32_t scale);

}  // namespace graphics
