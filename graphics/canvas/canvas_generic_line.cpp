// Straight lines in 24.8 fixed point: one division per line, no floating point.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clipping.h"
#include "graphics/canvas/line_steps.h"

namespace graphics {

// Steps one whole pixel along the major axis. The line is not symmetric:
// drawn the other way round it may pick other pixels.
void Canvas::line(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
    const LineSteps steps = lineSteps(x1, y1, x2, y2);
    Fixed x = x1;
    Fixed y = y1;
    for (int32_t i = 0; i < steps.count; ++i) {
        plot(fixedToInt(x), fixedToInt(y));
        x += steps.sx;
        y += steps.sy;
    }
}

void Canvas::lineClipped(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
    if (clipLine(clip, x1, y1, x2, y2)) line(x1, y1, x2, y2);
}

}  // namespace graphics
