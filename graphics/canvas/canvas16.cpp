// Canvas16 pixel access and native image draws; its other direct operations
// are DirectCanvas's. Callers keep every pixel touched inside the raster, as
// for every unclipped operation.
#include "graphics/canvas/canvas16.h"

namespace graphics {

void Canvas16::putPixel555(int32_t x, int32_t y, uint16_t value) { Rgb555Pixels::store(pixelAt(x, y), value); }

uint16_t Canvas16::getPixel555(int32_t x, int32_t y) { return Rgb555Pixels::load(pixelAt(x, y)); }

void Canvas16::drawRgb555(const RasterInfo& image, int32_t x, int32_t y) { drawNativeImage(image, x, y); }

}  // namespace graphics
