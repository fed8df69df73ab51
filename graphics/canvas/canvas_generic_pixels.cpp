// Clipped forms of the single-pixel operations: a point outside clip is not
// written, and reads there give 0.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clipping.h"

namespace graphics {

// The test comes first, so the unclipped primitive is never called for a point outside clip; the
// other writes keep this order.
void Canvas::plotClipped(int32_t x, int32_t y) {
    if (insideClip(clip, x, y)) plot(x, y);
}

void Canvas::putPixelIndexClipped(int32_t x, int32_t y, uint8_t index) {
    if (insideClip(clip, x, y)) putPixelIndex(x, y, index);
}

void Canvas::putPixel555Clipped(int32_t x, int32_t y, uint16_t value) {
    if (insideClip(clip, x, y)) putPixel555(x, y, value);
}

void Canvas::putPixelBgrClipped(int32_t x, int32_t y, const uint8_t* bgr) {
    if (insideClip(clip, x, y)) putPixelBgr(x, y, bgr);
}

void Canvas::putPixelRawClipped(int32_t x, int32_t y, uint32_t value) {
    if (insideClip(clip, x, y)) putPixelRaw(x, y, value);
}

// A result of 0 may also be a stored index 0, so callers cannot tell from it that the point was
// outside.
uint8_t Canvas::getPixelIndexClipped(int32_t x, int32_t y) { return insideClip(clip, x, y) ? getPixelIndex(x, y) : 0; }

uint16_t Canvas::getPixel555Clipped(int32_t x, int32_t y) { return insideClip(clip, x, y) ? getPixel555(x, y) : 0; }

void Canvas::getPixelBgrClipped(int32_t x, int32_t y, uint8_t* bgrOut) {
    if (insideClip(clip, x, y)) {
        getPixelBgr(x, y, bgrOut);
    } else {
        // All three bytes are set, so the caller never reads leftovers; bgrOut needs room for them
        // even when the point is outside.
        bgrOut[0] = bgrOut[1] = bgrOut[2] = 0;
    }
}

// The limit is clip, not the raster: a pixel on the canvas but outside clip also reads as 0.
uint32_t Canvas::getPixelRawClipped(int32_t x, int32_t y) { return insideClip(clip, x, y) ? getPixelRaw(x, y) : 0; }

}  // namespace graphics
