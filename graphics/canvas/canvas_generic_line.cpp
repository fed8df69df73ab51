// Straight lines in 24.8 fixed point: one division per line, no floating point.
#include <cstdlib>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clipping.h"

namespace graphics {

namespace {

// dividend << 8 / divisor, the shift made in 32 bits (wrapping) and the
// division truncating toward zero.
int32_t stepPerPixel(int32_t dividend, int32_t divisor) {
    return static_cast<int32_t>(static_cast<uint32_t>(dividend) << fixedFractionBits) / divisor;
}

}  // namespace

// Steps one whole pixel along the major axis. The line is not symmetric:
// drawn the other way round it may pick other pixels.
void Canvas::line(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    if (ax == 0 && ay == 0) return;

    int32_t sx;
    int32_t sy;
    int32_t n;
    if (ax > ay) {
        sx = dx < 0 ? -fixedOne : fixedOne;
        sy = stepPerPixel(dy, ax);
        n = (ax >> fixedFractionBits) + 1;
    } else {
        sx = stepPerPixel(dx, ay);
        sy = dy < 0 ? -fixedOne : fixedOne;
        n = (ay >> fixedFractionBits) + 1;
    }
    Fixed x = x1;
    Fixed y = y1;
    for (int32_t i = 0; i < n; ++i) {
        plot(fixedToInt(x), fixedToInt(y));
        x += sx;
        y += sy;
    }
}

void Canvas::lineClipped(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
    if (clipLine(clip, x1, y1, x2, y2)) line(x1, y1, x2, y2);
}

}  // namespace graphics
