// The row engine the shapes are drawn through: a shape names, for each row,
// the one run of columns it covers; the engine fills those runs, or draws the
// boundary of the covered set, limited to a bounding rectangle.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/core/rect.h"

namespace graphics::shape_rows {

// Columns left .. right, both covered. Positions are 64-bit: a shape may reach
// far beyond the 32-bit coordinates of its centre.
struct Run {
    int64_t left = 0;
    int64_t right = -1;
};

// Hands each clipped run to the canvas as one hLine.
struct HLineSink {
    Canvas& canvas;
    void operator()(int32_t y, int32_t left, int32_t right) const { canvas.hLine(y, left, right + 1); }
};

// Shape: int64_t top, bottom (rows, both covered) and bool run(int64_t y, Run&),
// asked for rows in increasing order. Sink(y, left, right) gets the parts of
// runs inside bounds.
template <typename Shape, typename Sink>
void fillRows(const Rect& bounds, Shape& shape, Sink sink) {
    const int64_t first = std::max<int64_t>(shape.top, bounds.top);
    const int64_t last = std::min<int64_t>(shape.bottom, int64_t{bounds.bottom} - 1);
    for (int64_t y = first; y <= last; ++y) {
        Run run;
        if (!shape.run(y, run)) continue;
        const int64_t left = std::max<int64_t>(run.left, bounds.left);
        const int64_t right = std::min<int64_t>(run.right, int64_t{bounds.right} - 1);
        if (left <= right) sink(static_cast<int32_t>(y), static_cast<int32_t>(left), static_cast<int32_t>(right));
    }
}

// The covered pixels with a 4-neighbour outside the shape. A row's pixels that
// are not on the boundary are those whose row neighbours are covered and which
// the rows above and below cover too: one interval, so each row's boundary is
// at most two runs.
template <typename Shape, typename Sink>
void outlineRows(const Rect& bounds, Shape& shape, Sink sink) {
    const int64_t first = std::max<int64_t>(shape.top, bounds.top);
    const int64_t last = std::min<int64_t>(shape.bottom, int64_t{bounds.bottom} - 1);
    if (first > last) return;
    auto emit = [&](int64_t y, int64_t left, int64_t right) {
        left = std::max<int64_t>(left, bounds.left);
        right = std::min<int64_t>(right, int64_t{bounds.right} - 1);
        if (left <= right) sink(static_cast<int32_t>(y), static_cast<int32_t>(left), static_cast<int32_t>(right));
    };
    Run above, here, below;
    bool hasAbove = first > shape.top && shape.run(first - 1, above);
    bool hasHere = shape.run(first, here);
    for (int64_t y = first; y <= last; ++y) {
        const bool hasBelow = y < shape.bottom && shape.run(y + 1, below);
        if (hasHere) {
            const int64_t innerLeft = std::max({here.left + 1, above.left, below.left});
            const int64_t innerRight = std::min({here.right - 1, above.right, below.right});
            if (!hasAbove || !hasBelow || innerLeft > innerRight) {
                emit(y, here.left, here.right);
            } else {
                emit(y, here.left, innerLeft - 1);
                emit(y, innerRight + 1, here.right);
            }
        }
        above = here;
        hasAbove = hasHere;
        here = below;
        hasHere = hasBelow;
    }
}

// The whole raster: the limit of the plain forms.
inline Rect rasterBounds(const Canvas& canvas) { return Rect{0, 0, canvas.raster.width, canvas.raster.height}; }

}  // namespace graphics::shape_rows
