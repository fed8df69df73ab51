// Ellipses, circles and arcs: rows of the exact ellipse, filled or outlined,
// arcs keeping the pixels whose direction lies in their sweep.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/ellipse_rows.h"
#include "graphics/canvas/shapes.h"
#include "graphics/canvas/turn_vectors.h"

namespace graphics {

namespace {

using namespace shape_rows;

// Radii up to which the Canvas8 fill works in 64 bits: A^2 B^2 stays below 2^60.
constexpr int32_t directRadius = 16383;

// Canvas8, filled: the same rows as EllipseRows, found from the middle row
// outwards so that each half-width serves the row above and the row below,
// and stored straight into the rows.
void fillEllipse8(const RasterInfo& raster, uint8_t colour, const Rect& bounds, int64_t cx, int64_t cy, int64_t rx,
                  int64_t ry) {
    const int64_t a = 2 * rx + 1;
    const int64_t b = 2 * ry + 1;
    const int64_t fourB2 = 4 * b * b;
    // What 4 dx^2 B^2 may reach on row d from the middle: A^2 (B^2 - 4 d^2).
    int64_t budget = a * a * b * b;
    int64_t w = rx;
    // Rows nearer the middle than this lie outside bounds.
    const int64_t firstRow = cy < bounds.top ? bounds.top - cy : cy >= bounds.bottom ? cy - (bounds.bottom - 1) : 0;
    auto fillRow = [&](int64_t y, int64_t left, int64_t right) {
        if (y < bounds.top || y >= bounds.bottom) return;
        left = std::max<int64_t>(left, bounds.left);
        right = std::min<int64_t>(right, int64_t{bounds.right} - 1);
        if (left <= right) {
            std::memset(raster.pixels + static_cast<intptr_t>(y) * raster.pitch + left, colour,
                        static_cast<size_t>(right - left + 1));
        }
    };
    for (int64_t d = 0; d <= ry; ++d) {
        while (w > 0 && w * w * fourB2 > budget) --w;
        if (d >= firstRow) {
            fillRow(cy - d, cx - w, cx + w);
            if (d != 0) fillRow(cy + d, cx - w, cx + w);
        }
        budget -= 4 * a * a * (2 * d + 1);
    }
}

void ellipse(Canvas& canvas, const Rect& bounds, int32_t cx, int32_t cy, int32_t rx, int32_t ry, bool filled) {
    if (rx < 0 || ry < 0) return;
    if (filled && rx <= directRadius && ry <= directRadius) {
        if (auto* direct = dynamic_cast<Canvas8*>(&canvas)) {
            fillEllipse8(direct->raster, direct->getColorIndex(), bounds, cx, cy, rx, ry);
            return;
        }
    }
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
