// Triangles: on each row, the pixel centres between the leftmost and the
// rightmost point where the row's centre line meets the triangle, exact in
// integers.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "graphics/canvas/ellipse_rows.h"
#include "graphics/canvas/shapes.h"

namespace graphics {

namespace {

using namespace shape_rows;

// a / b rounded down and up, b > 0.
int64_t floorDivide(Wide a, int64_t b) {
    // Division truncates towards zero, so only a negative inexact quotient needs lowering: -7 / 2
    // gives -3, then -4.
    Wide q = a / b;
    if (a % b != 0 && a < 0) --q;
    return static_cast<int64_t>(q);
}
int64_t ceilDivide(Wide a, int64_t b) {
    Wide q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return static_cast<int64_t>(q);
}

// Held in 64 bits so that differences of 32-bit coordinates cannot overflow; the product of two
// such differences can still outgrow 64 bits, hence Wide in run.
struct Corner {
    int64_t x;
    int64_t y;
};

class TriangleRows {
public:
    int64_t top = 0;
    int64_t bottom = -1;

    TriangleRows(Corner p, Corner q, Corner r) : corners{p, q, r} {
        top = std::min({p.y, q.y, r.y});
        bottom = std::max({p.y, q.y, r.y});
    }

    bool run(int64_t y, Run& out) const {
        // Starts as an empty run that the first edge meeting the row replaces.
        int64_t left = INT64_MAX;
        int64_t right = INT64_MIN;
        for (int i = 0; i < 3; ++i) {
            Corner a = corners[i];
            Corner b = corners[(i + 1) % 3];
            // Ordering by y makes the divisor below positive, as both divide helpers require.
            if (a.y > b.y) std::swap(a, b);
            if (y < a.y || y > b.y) continue;
            // A level edge has no single crossing and would divide by zero, so both its ends
            // count.
            if (a.y == b.y) {
                left = std::min({left, a.x, b.x});
                right = std::max({right, a.x, b.x});
                continue;
            }
            // Where the edge crosses the row: a.x + (y - a.y) (b.x - a.x) / (b.y - a.y).
            const Wide along = Wide{y - a.y} * (b.x - a.x);
            // Rounding inwards keeps only pixel centres within the triangle. For corners (0, 0),
            // (1, 3), (5, 3), row 1 is crossed at 1/3 and 5/3: left is min(1, 2) = 1 and right is
            // max(0, 1) = 1.
            left = std::min(left, a.x + ceilDivide(along, b.y - a.y));
            right = std::max(right, a.x + floorDivide(along, b.y - a.y));
        }
        out = Run{left, right};
        // A sliver may pass between centres: crossed only at 1/2, a row gets left 1 and right 0
        // and is skipped.
        return left <= right;
    }

private:
    Corner corners[3];
};

void triangle(Canvas& canvas, const Rect& bounds, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
              int32_t y3, bool filled) {
    // The full corners are used whatever the bounds, so clipping never shifts an edge.
    TriangleRows rows(Corner{x1, y1}, Corner{x2, y2}, Corner{x3, y3});
    if (filled) {
        fillRows(bounds, rows, HLineSink{canvas});
    } else {
        outlineRows(bounds, rows, HLineSink{canvas});
    }
}

}  // namespace

void drawTriangle(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    triangle(canvas, rasterBounds(canvas), x1, y1, x2, y2, x3, y3, false);
}
void drawTriangleClipped(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    triangle(canvas, canvas.clip, x1, y1, x2, y2, x3, y3, false);
}
void fillTriangle(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    triangle(canvas, rasterBounds(canvas), x1, y1, x2, y2, x3, y3, true);
}
void fillTriangleClipped(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    triangle(canvas, canvas.clip, x1, y1, x2, y2, x3, y3, true);
}

}  // namespace graphics
