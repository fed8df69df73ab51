// Circles, ellipses, arcs, triangles and rounded rectangles against a
// reference written from the coverage rule (pixel centres inside, edges
// included; outlines the pixels with a 4-neighbour outside), pixel by pixel
// on every surface, clipped and degenerate cases included.
#include "graphics/canvas/shapes.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "any_surface.h"

namespace palette8_test {
namespace {

using graphics::Canvas;
using graphics::Fixed;
using graphics::Rect;

// Side of the square test canvases and the extent of the default clip. The literal coordinates in
// the cases depend on it: a centre at 24 lies in the middle, and a radius of 30 from there runs
// past all four borders.
constexpr int size = 48;
// Must differ from 0, because the checks take 0 as the value of a pixel that was never drawn.
constexpr uint8_t ink = 7;

using Covers = std::function<bool(int64_t x, int64_t y)>;

// The ellipse rule, in doubles (exact for these small numbers).
bool inEllipse(int64_t x, int64_t y, int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
    // The added half makes radius n reach exactly n pixels from the centre. With radius 2, an
    // offset of 2 gives 0.64 and counts, while 3 gives 1.44 and does not. It also keeps radius 0
    // from dividing by zero. Squaring loses the sign of a negative radius, so the ellipse cases
    // test for that before they call this.
    const double dx = static_cast<double>(x - cx) / (rx + 0.5);
    const double dy = static_cast<double>(y - cy) / (ry + 0.5);
    return dx * dx + dy * dy <= 1.0;
}

// Centre inside the triangle or on its edges, by the signs of the three edge
// functions; a flat triangle covers the centres on its segments.
bool inTriangle(int64_t x, int64_t y, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3) {
    auto edge = [](int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
        // Cross product of a-b and a-p: its sign tells on which side of the line through a and b
        // the point lies, and 0 means on the line.
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const int64_t e1 = edge(x1, y1, x2, y2, x, y), e2 = edge(x2, y2, x3, y3, x, y), e3 = edge(x3, y3, x1, y1, x, y);
    // Either sign is accepted as long as the three agree, so the order of the corners does not
    // matter, and a zero counts as inside because edges are covered. The area must be nonzero
    // here: with three corners on one line, any point of that endless line would give three zeros
    // and pass.
    if (edge(x1, y1, x2, y2, x3, y3) != 0) return (e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0);
    // For corners without area, the point has to be on the line and also within the segment's
    // bounding box. When both ends coincide, as in the case with (9, 9) three times, the edge
    // function is 0 for any point and the box alone narrows the cover to that pixel.
    auto onSegment = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        return edge(ax, ay, bx, by, x, y) == 0 && x >= std::min(ax, bx) && x <= std::max(ax, bx) &&
               y >= std::min(ay, by) && y <= std::max(ay, by);
    };
    return onSegment(x1, y1, x2, y2) || onSegment(x2, y2, x3, y3) || onSegment(x3, y3, x1, y1);
}

bool inRoundedRect(int64_t x, int64_t y, Rect r, int64_t radius) {
    // Right and bottom are exclusive. Leaving here also disposes of empty rectangles before the
    // radius is worked out from the sides.
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
    // The radius is cut so that opposite corner centres never cross. Rect{4, 6, 20, 40} is 16
    // wide, so a radius of 50 becomes (16 - 1) / 2 = 7.
    const int64_t k = std::min<int64_t>(radius, (std::min(r.width(), r.height()) - 1) / 2);
    // Moves the pixel to the nearest point of the inner rectangle spanned by the corner centres.
    // For Rect{4, 6, 40, 30} with radius 6 the centre columns are 10 and 33: x = 5 is measured
    // from 10, while x = 20 is its own centre, has distance 0 and so is never rounded away.
    const int64_t cx = x < r.left + k ? r.left + k : x > r.right - 1 - k ? r.right - 1 - k : x;
    const int64_t cy = y < r.top + k ? r.top + k : y > r.bottom - 1 - k ? r.bottom - 1 - k : y;
    return inEllipse(x, y, cx, cy, k, k);
}

Covers boundaryOf(Covers filled) {
    // The predicate is captured by value, so the result stays usable after the argument is gone.
    // Neighbours are asked of the whole shape, not of its clipped part, so a clip edge that cuts
    // through a shape adds no outline along the cut.
    return [filled](int64_t x, int64_t y) {
        return filled(x, y) && (!filled(x - 1, y) || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1));
    };
}

// Direction anticlockwise on the screen from the positive x axis, in degrees
// 0 .. 360; null when it lies within a hair of a sweep edge.
bool inSweep(int64_t dx, int64_t dy, double start, double end, bool& nearEdge) {
    nearEdge = false;
    // The centre has no direction, so it belongs to any sweep and is never reported as near an
    // edge.
    if (dx == 0 && dy == 0) return true;
    // A full turn has to be caught here, since the remainder below would shrink 360 degrees to 0:
    // the case from 45 to 405 would cover a single direction.
    if (end - start >= 360) return true;
    // Rows grow downwards on the canvas, so dy is negated to make angles grow anticlockwise as
    // seen.
    double a = std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) * 180 / std::numbers::pi;
    // The second remainder after adding 360 brings negative differences into range: 300 to 45 is
    // -255, which becomes a sweep of 105.
    const double sweep = std::fmod(std::fmod(end - start, 360) + 360, 360);
    // Measuring from the start edge makes wrapping past 0 an ordinary comparison. With a start of
    // 300, direction 10 lies 70 degrees in, which is within the sweep of 105.
    double from = std::fmod(std::fmod(a - start, 360) + 360, 360);
    // Rounding can put a direction on the start edge at nearly 0 or at nearly 360, so both are
    // tested along with the end edge.
    if (std::fabs(from) < 1e-6 || std::fabs(from - 360) < 1e-6 || std::fabs(from - sweep) < 1e-6) nearEdge = true;
    return from <= sweep;
}

// One drawing call paired with a predicate that says which pixels it should ink. The predicate
// knows nothing of the clip; the test applies that separately.
struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    Covers expected;
    Rect clip{0, 0, size, size};
    // May be null, which means that no pixel is left out.
    std::function<bool(int64_t, int64_t)> ignore = nullptr;  // pixels the reference cannot decide
};

// Each helper below pushes a filled and an outlined case under the same name, both derived from
// one predicate. The stored closures copy their numbers, because they run long after the helper
// has returned.
std::vector<Case> cases() {
    std::vector<Case> all;
    auto ellipseCase = [&](const char* name, int cx, int cy, int rx, int ry, Rect clip = Rect{0, 0, size, size}) {
        // A negative radius has to cover nothing. Without the sign test the reference would square
        // -1 + 0.5 and report the centre as covered.
        all.push_back({name, [=](Canvas& c) { graphics::fillEllipseClipped(c, cx, cy, rx, ry); },
                       [=](int64_t x, int64_t y) { return rx >= 0 && ry >= 0 && inEllipse(x, y, cx, cy, rx, ry); },
                       clip});
        all.push_back(
            {name, [=](Canvas& c) { graphics::drawEllipseClipped(c, cx, cy, rx, ry); },
             boundaryOf([=](int64_t x, int64_t y) { return rx >= 0 && ry >= 0 && inEllipse(x, y, cx, cy, rx, ry); }),
             clip});
    };
    ellipseCase("radius 0", 10, 10, 0, 0);
    ellipseCase("radius 1", 10, 10, 1, 1);
    ellipseCase("radius 2", 20, 20, 2, 2);
    ellipseCase("radius 13", 24, 23, 13, 13);
    ellipseCase("ellipse 17 x 6", 24, 20, 17, 6);
    ellipseCase("flat ellipse 20 x 0", 24, 20, 20, 0);
    ellipseCase("thin ellipse 0 x 15", 24, 20, 0, 15);
    // Rows 19, 20 and 21 are covered across the whole canvas, as an offset of one row still allows
    // 30 columns each way. In the outline, row 20 stays blank there, since its neighbours above
    // and below are both filled.
    ellipseCase("very flat ellipse 40 x 1", 24, 20, 40, 1);
    ellipseCase("circle over every edge", 24, 24, 30, 30);
    ellipseCase("clipped to a window", 20, 20, 15, 11, Rect{12, 9, 31, 27});
    // The right end is at -990 + 1000 = 10, so columns 0 .. 10 show in each visible row and the
    // curve looks like a straight edge.
    ellipseCase("centre far left, a chord shows", -990, 24, 1000, 1000);
    // Ends at column 10 as well, but with a radius twenty times larger.
    ellipseCase("radius past the Canvas8 fast fill", -19990, 30, 20000, 20000);
    ellipseCase("wholly outside", -100, -100, 20, 20);
    ellipseCase("negative radius", 20, 20, -1, 5);

    auto circleCase = [&](const char* name, int cx, int cy, int r, Rect clip = Rect{0, 0, size, size}) {
        all.push_back({name, [=](Canvas& c) { graphics::fillCircleClipped(c, cx, cy, r); },
                       [=](int64_t x, int64_t y) { return inEllipse(x, y, cx, cy, r, r); }, clip});
        all.push_back({name, [=](Canvas& c) { graphics::drawCircleClipped(c, cx, cy, r); },
                       boundaryOf([=](int64_t x, int64_t y) { return inEllipse(x, y, cx, cy, r, r); }), clip});
    };
    circleCase("circle 9", 20, 25, 9);
    circleCase("circle cut by the clip", 5, 40, 12, Rect{0, 30, 48, 48});

    auto arcCase = [&](const char* name, int r, double start, double end) {
        const int cx = 24, cy = 24;
        // Angles are passed to the canvas in 1/256 degree: 10.5 becomes 2688.
        const auto fs = static_cast<Fixed>(start * 256), fe = static_cast<Fixed>(end * 256);
        // Marks pixels whose direction coincides with a sweep edge, where the rounding of atan2
        // would decide the reference's answer. For 0 to 90 these are the row to the right of the
        // centre and the column above it.
        auto near = [=](int64_t x, int64_t y) {
            bool edge = false;
            inSweep(x - cx, y - cy, start, end, edge);
            return edge;
        };
        auto sector = [=](int64_t x, int64_t y) {
            bool edge = false;
            return inSweep(x - cx, y - cy, start, end, edge);
        };
        all.push_back({name, [=](Canvas& c) { graphics::fillArcClipped(c, cx, cy, r, fs, fe); },
                       [=](int64_t x, int64_t y) { return inEllipse(x, y, cx, cy, r, r) && sector(x, y); },
                       Rect{0, 0, size, size}, near});
        // The boundary is taken from the full circle and cut to the sweep afterwards. Taking the
        // boundary of the sector instead would also demand the two straight sides, which an arc
        // outline does not have.
        auto outline = boundaryOf([=](int64_t x, int64_t y) { return inEllipse(x, y, cx, cy, r, r); });
        all.push_back({name, [=](Canvas& c) { graphics::drawArcClipped(c, cx, cy, r, fs, fe); },
                       [=](int64_t x, int64_t y) { return outline(x, y) && sector(x, y); }, Rect{0, 0, size, size},
                       near});
    };
    arcCase("arc 0 to 90", 15, 0, 90);
    arcCase("arc 30 to 200", 18, 30, 200);
    arcCase("arc 300 to 45 wraps", 12, 300, 45);
    arcCase("arc 10.5 to 350", 20, 10.5, 350);
    arcCase("whole turn", 9, 45, 405);
    // Radius 1 covers a 3 by 3 block. The pixels left and right of the centre lie on the sweep
    // edges and are ignored; the centre and the row above must be inked, the row below must not.
    arcCase("arc of radius 1", 1, 0, 180);

    auto triangleCase = [&](const char* name, int x1, int y1, int x2, int y2, int x3, int y3,
                            Rect clip = Rect{0, 0, size, size}) {
        all.push_back({name, [=](Canvas& c) { graphics::fillTriangleClipped(c, x1, y1, x2, y2, x3, y3); },
                       [=](int64_t x, int64_t y) { return inTriangle(x, y, x1, y1, x2, y2, x3, y3); }, clip});
        all.push_back({name, [=](Canvas& c) { graphics::drawTriangleClipped(c, x1, y1, x2, y2, x3, y3); },
                       boundaryOf([=](int64_t x, int64_t y) { return inTriangle(x, y, x1, y1, x2, y2, x3, y3); }),
                       clip});
    };
    triangleCase("triangle", 3, 4, 40, 12, 17, 44);
    // The same corners in reverse order, so the result must not depend on the winding.
    triangleCase("triangle clockwise", 17, 44, 40, 12, 3, 4);
    triangleCase("thin sliver", 2, 2, 45, 5, 44, 6);
    triangleCase("flat: a segment", 3, 3, 33, 18, 18, 10);
    triangleCase("one point", 9, 9, 9, 9, 9, 9);
    triangleCase("corners far outside", -3000, -50, 3000, 20, 20, 9000);
    triangleCase("clipped", 0, 0, 47, 10, 10, 47, Rect{5, 5, 30, 30});

    auto roundedCase = [&](const char* name, Rect r, int radius, Rect clip = Rect{0, 0, size, size}) {
        all.push_back({name, [=](Canvas& c) { graphics::fillRoundedRectClipped(c, r, radius); },
                       [=](int64_t x, int64_t y) { return radius >= 0 && inRoundedRect(x, y, r, radius); }, clip});
        all.push_back({name, [=](Canvas& c) { graphics::drawRoundedRectClipped(c, r, radius); },
                       boundaryOf([=](int64_t x, int64_t y) { return radius >= 0 && inRoundedRect(x, y, r, radius); }),
                       clip});
    };
    roundedCase("rounded 6", Rect{4, 6, 40, 30}, 6);
    roundedCase("radius too large is cut", Rect{4, 6, 20, 40}, 50);
    roundedCase("radius 0 is a rectangle", Rect{2, 3, 9, 11}, 0);
    // The radius of 3 is cut to (1 - 1) / 2 = 0, which leaves the single pixel (5, 5).
    roundedCase("one pixel", Rect{5, 5, 6, 6}, 3);
    roundedCase("empty", Rect{5, 5, 5, 9}, 3);
    roundedCase("half outside", Rect{-10, 30, 30, 60}, 8, Rect{0, 0, 48, 40});
    return all;
}

TEST(Shapes, CoverThePixelsTheRuleNamesOnEverySurface) {
    for (SurfaceKind kind : allSurfaces) {
        for (const Case& c : cases()) {
            // A new surface for each case, since the check below relies on pixels starting at 0.
            AnySurface s(kind, size, size);
            s.canvas->clip = c.clip;
            s.canvas->setColorIndex(ink);
            c.draw(*s.canvas);
            // Surfaces may store a colour index in different ways, so the expected value is asked
            // of the surface instead of being compared with the index.
            const uint32_t inked = s.rawOfIndex(ink);
            std::string wrong;
            // Stops at the first wrong pixel, which keeps a failure to one line plus the picture.
            for (int y = 0; y < size && wrong.empty(); ++y) {
                for (int x = 0; x < size; ++x) {
                    if (c.ignore && c.ignore(x, y)) continue;
                    const bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                    const bool want = inClip && c.expected(x, y);
                    const uint32_t got = s.raw(x, y);
                    // Tests both directions: missing ink, and ink outside the shape or the clip.
                    if (got != (want ? inked : 0)) {
                        wrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ") should be " +
                                (want ? "inked" : "untouched");
                        break;
                    }
                }
            }
            EXPECT_EQ(wrong, "") << c.name << " on " << nameOf(kind) << "\n" << s.picture();
            EXPECT_TRUE(s.paddingIntact()) << c.name << " on " << nameOf(kind);
        }
    }
}

TEST(Shapes, PlainFormsStayInsideTheRasterWhateverTheClip) {
    AnySurface s(SurfaceKind::Direct8, size, size);
    s.canvas->clip = Rect{10, 10, 12, 12};
    s.canvas->setColorIndex(ink);
    // The farthest corner is 24 columns and 24 rows away, inside a radius of 40, so the whole
    // raster must be inked although the clip is only 2 by 2 pixels.
    graphics::fillCircle(*s.canvas, 24, 24, 40);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) ASSERT_EQ(s.raw(x, y), ink) << x << ", " << y;
    }
    EXPECT_TRUE(s.paddingIntact());
    // Centre plus radius is 2000000000 + 1073741824, more than an int32_t can hold.
    graphics::drawEllipse(*s.canvas, 2000000000, -2000000000, 1 << 30, 1 << 30);  // no overflow, no hang
    graphics::fillTriangle(*s.canvas, INT32_MIN, INT32_MIN, INT32_MAX, 0, 0, INT32_MAX);
    EXPECT_TRUE(s.paddingIntact());
}

// Any numbers at all: nothing outside the clip changes and every call ends.
TEST(Shapes, WildArgumentsStayInsideTheClip) {
    // The fixed seed makes a failure repeatable. The generator runs on across surfaces, so they do
    // not receive the same shapes.
    std::mt19937 rng(2029);
    auto any = [&rng]() -> int32_t {
        // Mixes four ranges: any 32-bit value, -40 .. 79 around the canvas, -35000 .. 34999 around
        // the 16-bit limits, and the top three values of int32_t. Purely random 32-bit numbers
        // would seldom come near the clip.
        switch (rng() % 4) {
            case 0: return static_cast<int32_t>(rng());
            case 1: return static_cast<int32_t>(rng() % 120) - 40;
            case 2: return static_cast<int32_t>(rng() % 70000) - 35000;
            default: return INT32_MAX - static_cast<int32_t>(rng() % 3);
        }
    };
    for (SurfaceKind kind : allSurfaces) {
        AnySurface s(kind, size, size);
        const Rect clip{7, 5, 31, 40};
        s.canvas->clip = clip;
        s.canvas->setColorIndex(ink);
        // The 300 shapes pile up on one surface, 50 per kind of call. That is enough because only
        // pixels outside the clip are examined afterwards.
        for (int round = 0; round < 300; ++round) {
            Canvas& c = *s.canvas;
            switch (round % 6) {
                case 0: graphics::fillEllipseClipped(c, any(), any(), any(), any()); break;
                // The remainder keeps its sign, so negative radii down to -4999 occur too.
                case 1: graphics::drawEllipseClipped(c, any(), any(), any() % 5000, any()); break;
                case 2: graphics::fillArcClipped(c, any(), any(), any() % 3000, any(), any()); break;
                case 3: graphics::drawTriangleClipped(c, any(), any(), any(), any(), any(), any()); break;
                case 4: graphics::fillTriangleClipped(c, any(), any(), any(), any(), any(), any()); break;
                default: {
                    // The casts wrap, so the edges may come out in reverse order, with left beyond
                    // right or top below bottom.
                    const Rect r{static_cast<int16_t>(any()), static_cast<int16_t>(any()), static_cast<int16_t>(any()),
                                 static_cast<int16_t>(any())};
                    graphics::drawRoundedRectClipped(c, r, any());
                }
            }
        }
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (!inClip) {
                    ASSERT_EQ(s.raw(x, y), 0u) << nameOf(kind) << " at " << x << ", " << y;
                }
            }
        }
        EXPECT_TRUE(s.paddingIntact()) << nameOf(kind);
    }
}

// Mirror images about the centre's row and column, and for circles about the
// diagonal; outlines inside the filled shape and in one 8-connected piece.
TEST(Shapes, OutlinesAreGapFreeBoundariesAndShapesSymmetric) {
    struct Shape {
        int rx, ry;
    };
    for (Shape e : {Shape{0, 0}, Shape{1, 1}, Shape{3, 3}, Shape{11, 11}, Shape{20, 20}, Shape{19, 4}, Shape{2, 17},
                    Shape{22, 0}}) {
        // One pixel more than usual gives an odd side of 49: column 24 is then the exact middle,
        // and the mirror 48 - x maps 0 .. 48 onto itself.
        AnySurface filled(SurfaceKind::Direct8, size + 1, size + 1), outline(SurfaceKind::Direct8, size + 1, size + 1);
        filled.canvas->setColorIndex(ink);
        outline.canvas->setColorIndex(ink);
        const int c = size / 2;
        graphics::fillEllipse(*filled.canvas, c, c, e.rx, e.ry);
        graphics::drawEllipse(*outline.canvas, c, c, e.rx, e.ry);
        int outlinePixels = 0, startX = -1, startY = -1;
        for (int y = 0; y <= size; ++y) {
            for (int x = 0; x <= size; ++x) {
                const uint32_t v = filled.raw(x, y);
                ASSERT_EQ(v, filled.raw(2 * c - x, y)) << e.rx << "x" << e.ry << " at " << x << ", " << y;
                ASSERT_EQ(v, filled.raw(x, 2 * c - y)) << e.rx << "x" << e.ry << " at " << x << ", " << y;
                if (e.rx == e.ry) {
                    // Swapping x and y is a reflection about the diagonal through the centre,
                    // because both centre coordinates are equal.
                    ASSERT_EQ(v, filled.raw(y, x));
                }
                if (outline.raw(x, y) != 0) {
                    ASSERT_NE(v, 0u) << "outline pixel outside the filled shape at " << x << ", " << y;
                    ++outlinePixels;
                    // Ends up holding the last outline pixel in scan order; any one would do as
                    // the start of the walk.
                    startX = x;
                    startY = y;
                }
            }
        }
        // Walk the outline's 8-connected piece from one pixel: it must reach all.
        std::vector<std::pair<int, int>> todo{{startX, startY}};
        std::vector<bool> seen(static_cast<size_t>((size + 1) * (size + 1)));
        seen[static_cast<size_t>(startY * (size + 1) + startX)] = true;
        int reached = 0;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            ++reached;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx > size || ny > size) continue;
                    const auto k = static_cast<size_t>(ny * (size + 1) + nx);
                    // Pixels are marked when they are queued, not when they are taken out, so none
                    // is counted twice.
                    if (!seen[k] && outline.raw(nx, ny) != 0) {
                        seen[k] = true;
                        todo.push_back({nx, ny});
                    }
                }
            }
        }
        // A smaller count than the scan found means that some outline pixels are cut off from the
        // starting one.
        EXPECT_EQ(reached, outlinePixels) << e.rx << "x" << e.ry << " outline has a gap\n" << outline.picture();
    }
}

TEST(Shapes, CircleOfRadiusNIsTwoNPlusOneAcross) {
    // 23 is the largest radius that fits whole: around 24 it spans columns 1 .. 47, while 24 would
    // need column 48.
    for (int r : {0, 1, 2, 5, 10, 23}) {
        AnySurface s(SurfaceKind::Direct8, size, size);
        s.canvas->setColorIndex(ink);
        graphics::fillCircle(*s.canvas, 24, 24, r);
        int across = 0, tall = 0;
        for (int i = 0; i < size; ++i) {
            across += s.raw(i, 24) != 0;
            tall += s.raw(24, i) != 0;
        }
        EXPECT_EQ(across, 2 * r + 1) << r;
        EXPECT_EQ(tall, 2 * r + 1) << r;
    }
}

}  // namespace
}  // namespace palette8_test
