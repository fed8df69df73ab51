// Canvas8 straight lines: the generic line's stepping with the stores made
// straight into the bytes instead of through plot.
#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/line_steps.h"

namespace graphics {

void Canvas8::line(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
    const LineSteps steps = lineSteps(x1, y1, x2, y2);
    if (steps.count == 0) return;
    const uint8_t c = color;
    const intptr_t pitch = raster.pitch;
    // Along the major axis the position moves one whole pixel a step, so only
    // the other axis needs its fixed-point position.
    if (steps.sx == fixedOne || steps.sx == -fixedOne) {
        uint8_t* p = raster.pixels + fixedToInt(x1);
        const intptr_t dx = steps.sx > 0 ? 1 : -1;
        Fixed y = y1;
        for (int32_t i = 0; i < steps.count; ++i, p += dx, y += steps.sy) p[fixedToInt(y) * pitch] = c;
        return;
    }
    uint8_t* p = raster.pixels + fixedToInt(y1) * pitch;
    const intptr_t dy = steps.sy > 0 ? pitch : -pitch;
    Fixed x = x1;
    for (int32_t i = 0; i < steps.count; ++i, p += dy, x += steps.sx) p[fixedToInt(x)] = c;
}

}  // namespace graphics
