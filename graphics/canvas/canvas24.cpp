// Canvas24 pixel access and native image draws; its other direct operations
// are DirectCanvas's. Callers keep every pixel touched inside the raster, as
// for every unclipped operation.
#include "graphics/canvas/canvas24.h"

#include <cstring>

namespace graphics {

void Canvas24::putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) { std::memcpy(pixelAt(x, y), bgr, 3); }

void Canvas24::getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) { std::memcpy(bgrOut, pixelAt(x, y), 3); }

void Canvas24::drawBgr24(const RasterInfo& image, int32_t x, int32_t y) { drawNativeImage(image, x, y); }

}  // namespace graphics
