// Convex polygon fills, flat and texture-mapped, one span per row, and the
// generic texture span.
#include <algorithm>
#include <limits>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/polygon.h"
#include "graphics/canvas/texture_runs.h"

namespace graphics {

namespace {

// The edges keep their positions in 64 bits: a polygon reaching far outside the
// canvas (a corner close to the camera) must not overflow while it is stepped
// towards the clip. Within 32 bits every result is the same as with 32 bits.
struct PolygonEdge {
    int16_t from = 0;  // corner positions, 0 .. cornerCount - 1
    int16_t to = 0;
    int32_t yStart = 0;  // rows where the edge begins and where it ends
    int32_t yEnd = 0;
    int64_t x = 0;  // Fixed: x on the current row, and its change per row
    int64_t dx = 0;
    int64_t u = 0;  // textured fills: Fixed texel coordinates on the current row, and their change per row
    int64_t v = 0;
    int64_t du = 0;
    int64_t dv = 0;
};

// The whole pixel nearest to a Fixed value.
inline int64_t nearestPixel(int64_t f) { return (f + fixedOne / 2) >> fixedFractionBits; }

// a / b (towards zero) for b > 0. A 32-bit division costs a fraction of a
// 64-bit one and gives the same quotient where both operands fit.
inline int64_t divideBy(int64_t a, int64_t b) {
    if (a == static_cast<int32_t>(a) && b == static_cast<int32_t>(b)) {
        return static_cast<int32_t>(a) / static_cast<int32_t>(b);
    }
    return a / b;
}

inline int32_t toInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Walks a convex polygon from its top corner row by row: the left edge follows
// the corners forwards, the right edge backwards, each side changes its edge
// at most once per row, and the walk stops where both sides meet. row(y, left,
// right) is called for every row inside clip; rows above it are stepped over
// in one go per edge, which gives exactly the positions row-by-row steps give.
class PolygonWalk {
public:
    PolygonWalk(const Polygon& polygon, const RasterInfo* texture) : polygon(polygon), texture(texture) {}

    template <typename Row>
    void run(const Rect& clip, Row row) {
        const int count = polygon.cornerCount;
        int top = 0;
        for (int k = 1; k < count; ++k) {
            if (point(k).y < point(top).y) top = k;
        }
        int32_t y = point(top).y >> fixedFractionBits;
        PolygonEdge left;
        PolygonEdge right;
        left.yEnd = right.yEnd = y;
        setUp(left, top, +1);
        setUp(right, top, -1);
        while (y < clip.bottom) {
            if (y >= left.yEnd) {
                if (y >= right.yEnd && (left.to == right.to || left.to == before(right.to))) return;
                setUp(left, left.to, +1);
            }
            if (y >= right.yEnd) setUp(right, right.to, -1);
            int32_t rows = 1;
            if (y >= clip.top) {
                row(y, left, right);
            } else {
                rows = std::max(1, std::min({left.yEnd, right.yEnd, int32_t{clip.top}}) - y);
            }
            step(left, rows);
            step(right, rows);
            y += rows;
        }
    }

private:
    const ScreenPoint& point(int corner) const { return polygon.vertices[polygon.corners[corner]]; }

    int before(int corner) const { return corner == 0 ? polygon.cornerCount - 1 : corner - 1; }

    void setUp(PolygonEdge& edge, int start, int direction) const {
        int to = start + direction;
        if (to < 0) to = polygon.cornerCount - 1;
        if (to >= polygon.cornerCount) to = 0;
        edge.from = static_cast<int16_t>(start);
        edge.to = static_cast<int16_t>(to);
        edge.yStart = edge.yEnd;
        edge.yEnd = static_cast<int32_t>(nearestPixel(point(to).y));
        const int64_t rows = int64_t{edge.yEnd} - edge.yStart;
        edge.x = point(start).x;
        edge.dx = rows > 0 ? (int64_t{point(to).x} - edge.x) / rows : 0;
        if (texture == nullptr) return;
        const TexCoord& a = polygon.texCoords[start];
        const TexCoord& b = polygon.texCoords[to];
        edge.u = int64_t{a.u} * texture->width;
        edge.v = int64_t{a.v} * texture->height;
        edge.du = rows > 0 ? (int64_t{b.u} * texture->width - edge.u) / rows : 0;
        edge.dv = rows > 0 ? (int64_t{b.v} * texture->height - edge.v) / rows : 0;
    }

    static void step(PolygonEdge& edge, int32_t rows) {
        edge.x += rows * edge.dx;
        edge.u += rows * edge.du;
        edge.v += rows * edge.dv;
    }

    const Polygon& polygon;
    const RasterInfo* texture;  // null for flat fills
};

bool isDrawable(const Polygon& polygon) {
    return polygon.cornerCount >= 1 && polygon.cornerCount <= polygonMaxCorners && polygon.vertices != nullptr;
}

}  // namespace

void Canvas::textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                         TexCoord step) {
    const int32_t n = x2 - x1;
    if (n <= 0) return;
    if (isSampleableTexture(texture)) {
        forEachTextureRun(texture, n, position, step, [&](int32_t offset, int32_t count, TexCoord at, TexCoord by) {
            for (int32_t x = x1 + offset; x < x1 + offset + count; ++x) {
                putPixelIndex(x, y, texture.pixels[(at.v >> 8) * texture.pitch + (at.u >> 8)]);
                at.u += by.u;
                at.v += by.v;
            }
        });
    }
    advanceTexCoord(position, step, n);
}

void Canvas::fillPolygon(const Polygon& polygon) {
    if (!isDrawable(polygon)) return;
    setColorRaw(polygon.color);
    PolygonWalk(polygon, nullptr).run(clip, [this](int32_t y, const PolygonEdge& left, const PolygonEdge& right) {
        hLineClipped(y, toInt32(nearestPixel(left.x)), toInt32(nearestPixel(right.x)));
    });
}

void Canvas::fillTexturedPolygon(const Polygon& polygon) {
    if (!isDrawable(polygon) || polygon.texture == nullptr || polygon.texCoords == nullptr) return;
    const RasterInfo& texture = *polygon.texture;
    if (!isSampleableTexture(texture)) return;
    PolygonWalk(polygon, &texture).run(clip, [&](int32_t y, const PolygonEdge& left, const PolygonEdge& right) {
        int64_t xl = nearestPixel(left.x);
        int64_t xr = nearestPixel(right.x);
        const int64_t width = xr - xl;
        if (width <= 0) return;
        const int64_t du = divideBy(right.u - left.u, width);
        const int64_t dv = divideBy(right.v - left.v, width);
        // The columns left of the clip are skipped in one step; a span that
        // misses the clip is left before the step, which keeps it inside the
        // span's own texel range.
        const int64_t skipped = xl < clip.left ? clip.left - xl : 0;
        if (xr > clip.right) xr = clip.right;
        if (xl + skipped >= xr) return;
        xl += skipped;
        const int64_t u = left.u + skipped * du;
        const int64_t v = left.v + skipped * dv;
        TexCoord position{toInt32(u), toInt32(v)};
        textureSpan(y, static_cast<int32_t>(xl), static_cast<int32_t>(xr), texture, position,
                    TexCoord{toInt32(du), toInt32(dv)});
    });
}

}  // namespace graphics
