// The stepping of a straight line in 24.8 fixed point, shared by the generic
// line and the direct ones so that they pick the same pixels.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "graphics/core/fixed.h"

namespace graphics {

// Per-pixel steps along both axes and the number of pixels to plot, starting
// at the start point; a whole pixel along the major axis each step.
struct LineSteps {
    Fixed sx = 0;
    Fixed sy = 0;
    int32_t count = 0;  // 0 for a line that starts where it ends
};

// dividend << 8 / divisor, the shift made in 32 bits (wrapping) and the
// division truncating toward zero.
inline int32_t lineStepPerPixel(int32_t dividend, int32_t divisor) {
    return static_cast<int32_t>(static_cast<uint32_t>(dividend) << fixedFractionBits) / divisor;
}

inline LineSteps lineSteps(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    LineSteps s;
    if (ax == 0 && ay == 0) return s;
    if (ax > ay) {
        s.sx = dx < 0 ? -fixedOne : fixedOne;
        s.sy = lineStepPerPixel(dy, ax);
        s.count = (ax >> fixedFractionBits) + 1;
    } else {
        s.sx = lineStepPerPixel(dx, ay);
        s.sy = dy < 0 ? -fixedOne : fixedOne;
        s.count = (ay >> fixedFractionBits) + 1;
    }
    return s;
}

}  // namespace graphics
