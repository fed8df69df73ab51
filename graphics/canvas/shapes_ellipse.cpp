// Ellipses, circles and arcs: rows of the exact ellipse, filled or outlined,
// arcs keeping the pixels whose direction lies in their sweep.
#include <cstdint>

#include "graphics/canvas/ellipse_rows.h"
#include "graphics/canvas/shapes.h"
#include "graphics/canvas/turn_vectors.h"

namespace graphics {

namespace {

using namespace shape_rows;

void ellipse(Canvas& canvas, const Rect& bounds, int32_t cx, int32_t cy, int32_t rx, int32_t ry, bool filled) {
    if (rx < 0 || ry < 0) return;
    EllipseRows rows(cx, cy, clampRadius(rx), clampRadius(ry));
    if (filled) {
        fillRows(bounds, rows, HLineSink{canvas});
    } else {
        outlineRows(bounds, rows, HLineSink{canvas});
    }
}

// The directions from start anticlockwise through the sweep, edges included;
// vectors have y up. Cross products stay within 64 bits: directions are 2^30
// long and offsets at most 2^29.
class Sweep {
public:
    Sweep(Fixed startDegrees, Fixed endDegrees) {
        const int64_t difference = int64_t{endDegrees} - startDegrees;
        whole = difference >= fullTurn;
        sweep = ((difference % fullTurn) + fullTurn) % fullTurn;
        start = turnVector(startDegrees, unit);
        end = turnVector(int64_t{startDegrees} + sweep, unit);
    }

    bool contains(int64_t dx, int64_t dyDown) const {
        if (whole || (dx == 0 && dyDown == 0)) return true;
        const int64_t px = dx;
        const int64_t py = -dyDown;
        const int64_t fromStart = start.x * py - start.y * px;  // >= 0: p is anticlockwise of start
        const int64_t toEnd = px * end.y - py * end.x;          // >= 0: end is anticlockwise of p
        if (sweep == 0) return fromStart == 0 && start.x * px + start.y * py > 0;
        if (sweep <= fullTurn / 2) return fromStart >= 0 && toEnd >= 0;
        // Wider than a half turn: everything but the open wedge from end to start.
        return !(fromStart < 0 && toEnd < 0);
    }

private:
    static constexpr int64_t unit = int64_t{1} << 30;
    bool whole = false;
    int64_t sweep = 0;
    TurnVector start, end;
};

void arc(Canvas& canvas, const Rect& bounds, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees,
         Fixed endDegrees, bool filled) {
    if (radius < 0) return;
    const int64_t r = clampRadius(radius);
    EllipseRows rows(cx, cy, r, r);
    const Sweep sweep(startDegrees, endDegrees);
    // Each run is cut into the stretches whose pixels lie in the sweep.
    auto sink = [&](int32_t y, int32_t left, int32_t right) {
        int32_t from = left;
        bool open = false;
        for (int32_t x = left; x <= right; ++x) {
            const bool in = sweep.contains(int64_t{x} - cx, int64_t{y} - cy);
            if (in && !open) from = x;
            if (!in && open) canvas.hLine(y, from, x);
            open = in;
        }
        if (open) canvas.hLine(y, from, right + 1);
    };
    if (filled) {
        fillRows(bounds, rows, sink);
    } else {
        outlineRows(bounds, rows, sink);
    }
}

}  // namespace

void drawEllipse(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    ellipse(canvas, rasterBounds(canvas), cx, cy, rx, ry, false);
}
void drawEllipseClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    ellipse(canvas, canvas.clip, cx, cy, rx, ry, false);
}
void fillEllipse(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    ellipse(canvas, rasterBounds(canvas), cx, cy, rx, ry, true);
}
void fillEllipseClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    ellipse(canvas, canvas.clip, cx, cy, rx, ry, true);
}

void drawCircle(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius) {
    ellipse(canvas, rasterBounds(canvas), cx, cy, radius, radius, false);
}
void drawCircleClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius) {
    ellipse(canvas, canvas.clip, cx, cy, radius, radius, false);
}
void fillCircle(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius) {
    ellipse(canvas, rasterBounds(canvas), cx, cy, radius, radius, true);
}
void fillCircleClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius) {
    ellipse(canvas, canvas.clip, cx, cy, radius, radius, true);
}

void drawArc(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees) {
    arc(canvas, rasterBounds(canvas), cx, cy, radius, startDegrees, endDegrees, false);
}
void drawArcClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees) {
    arc(canvas, canvas.clip, cx, cy, radius, startDegrees, endDegrees, false);
}
void fillArc(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees) {
    arc(canvas, rasterBounds(canvas), cx, cy, radius, startDegrees, endDegrees, true);
}
void fillArcClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees) {
    arc(canvas, canvas.clip, cx, cy, radius, startDegrees, endDegrees, true);
}

}  // namespace graphics
