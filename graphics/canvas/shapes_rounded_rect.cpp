// Rounded rectangles: the rectangle's rows, narrowed in the corner rows by
// the rows of a circle set into each corner.
#include <algorithm>
#include <cstdint>

#include "graphics/canvas/ellipse_rows.h"
#include "graphics/canvas/shapes.h"

namespace graphics {

namespace {

using namespace shape_rows;

// Supplies the row engine with one run of columns per row of a rounded rectangle. A single circle
// centred on the origin serves all four corners: each row is turned into a distance from a corner
// centre row, and the circle's half-width there sets how far the run extends past the corner
// centres.
class RoundedRows {
public:
    int64_t top = 0;
    int64_t bottom = -1;

    RoundedRows(Rect r, int64_t radius)
        : left(r.left), right(int64_t{r.right} - 1), radius(radius), corner(0, 0, radius, radius) {
        top = r.top;
        bottom = int64_t{r.bottom} - 1;
    }

    bool run(int64_t y, Run& out) {
        // Rows from the nearer corner circle's centre row; 0 between them.
        const int64_t d = std::max<int64_t>({top + radius - y, y - (bottom - radius), 0});
        const int64_t w = corner.halfWidth(d);
        out = Run{left + radius - w, right - radius + w};
        return true;
    }

private:
    int64_t left, right, radius;
    EllipseRows corner;
};

void roundedRect(Canvas& canvas, const Rect& bounds, Rect r, int32_t radius, bool filled) {
    if (isEmpty(r) || radius < 0) return;
    // Keeps the upper corner centres from passing below the lower ones: a shorter side of 7 allows
    // 3, where both share the middle row.
    const int32_t fits = (std::min(r.width(), r.height()) - 1) / 2;
    RoundedRows rows(r, std::min(radius, fits));
    if (filled) {
        fillRows(bounds, rows, HLineSink{canvas});
    } else {
        outlineRows(bounds, rows, HLineSink{canvas});
    }
}

}  // namespace

void drawRoundedRect(Canvas& canvas, Rect r, int32_t radius) {
    roundedRect(canvas, rasterBounds(canvas), r, radius, false);
}
// The clip only limits what is drawn; the radius and outline still come from the whole of r, so no
// border appears along a clip edge.
void drawRoundedRectClipped(Canvas& canvas, Rect r, int32_t radius) {
    roundedRect(canvas, canvas.clip, r, radius, false);
}
void fillRoundedRect(Canvas& canvas, Rect r, int32_t radius) {
    roundedRect(canvas, rasterBounds(canvas), r, radius, true);
}
void fillRoundedRectClipped(Canvas& canvas, Rect r, int32_t radius) {
    roundedRect(canvas, canvas.clip, r, radius, true);
}

}  // namespace graphics
