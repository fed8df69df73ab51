// Circles, ellipses, arcs, triangles and rounded rectangles in the canvas's
// current colour, outlined and filled, on every surface.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/core/fixed.h"
#include "graphics/core/rect.h"

namespace graphics {

// Which pixels a shape covers: those whose centres lie inside the shape or on
// its edge, the shape described in pixel-centre coordinates (the point (x, y)
// is the centre of pixel (x, y)):
//  - an ellipse with centre (cx, cy) and radii rx, ry is the one with semi-axes
//    rx + 1/2 and ry + 1/2, so it is 2 rx + 1 pixels wide and 2 ry + 1 high; a
//    circle is the ellipse with rx = ry = r, radius 0 the one pixel (cx, cy);
//  - a triangle has its corners at pixel centres; a flat one covers the pixel
//    centres on its segments;
//  - a rounded rectangle covers the pixels of r except the corners outside
//    circles of the given radius set into each corner.
// An outline is the boundary of the filled shape: the covered pixels with at
// least one of their four neighbours not covered. It is therefore inside the
// filled shape, 8-connected without gaps, and as symmetric as the shape.
// A negative radius or an empty rectangle draws nothing; radii are taken as at
// most 2^28.
//
// The plain forms draw inside the raster, the Clipped forms inside clip; both
// accept any position. Shapes go to the surface as runs (hLine), at most two
// per row (arcs: one per stretch inside the sweep), so every surface draws
// them with its own run fills; Canvas8 fills ellipses and circles itself.

void drawEllipse(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry);
void drawEllipseClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry);
void fillEllipse(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry);
void fillEllipseClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry);

void drawCircle(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius);
void drawCircleClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius);
void fillCircle(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius);
void fillCircleClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius);

// Arcs of a circle between two angles in Fixed degrees (degrees * 256),
// anticlockwise on the screen from the positive x axis: 90 degrees points up.
// The sweep runs anticlockwise from start to end: (end - start) modulo 360
// degrees, or the whole turn when end - start is 360 degrees or more. A pixel
// is on the arc when it is on the circle's outline (drawArc) or in the filled
// circle (fillArc, a pie slice; its centre pixel always belongs) and the
// direction from the centre to it lies within the sweep, edges included.
void drawArc(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees);
void drawArcClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees);
void fillArc(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees);
void fillArcClipped(Canvas& canvas, int32_t cx, int32_t cy, int32_t radius, Fixed startDegrees, Fixed endDegrees);

// Corners in whole pixels, in any order.
void drawTriangle(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
void drawTriangleClipped(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
void fillTriangle(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
void fillTriangleClipped(Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);

// The corner circles have their centres radius pixels in from both edges;
// radius is cut to what the rectangle holds ((shorter side - 1) / 2), and 0
// gives the plain rectangle.
void drawRoundedRect(Canvas& canvas, Rect r, int32_t radius);
void drawRoundedRectClipped(Canvas& canvas, Rect r, int32_t radius);
void fillRoundedRect(Canvas& canvas, Rect r, int32_t radius);
void fillRoundedRectClipped(Canvas& canvas, Rect r, int32_t radius);

}  // namespace graphics
