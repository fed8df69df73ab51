// Ray casting against ellipsoids, capsules and boxes with simple Phong shading.
#include "tools/artgen/raytrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace artgen {

// A zero vector comes back unchanged instead of dividing by zero.
Vec3 normalise(Vec3 v) {
    const float len = std::sqrt(dot(v, v));
    return len > 0 ? v * (1.0f / len) : v;
}

namespace {

// The nearest hit so far along one ray. Starting at infinity lets the first real hit win; each hit
// function replaces it only with a smaller t, so the order of the model matters only for exact
// ties, where the earlier primitive stays.
struct Hit {
    float t = std::numeric_limits<float>::infinity();
    Vec3 normal;
    const Primitive* what = nullptr;
};

Vec3 rotateY(Vec3 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
Vec3 rotateX(Vec3 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
Vec3 rotateZ(Vec3 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

// Divides space by the radii so that the ellipsoid becomes a unit sphere. The direction is not
// normalised again, so t still measures distance along the original ray. A ray from z 5 towards a
// unit sphere at the origin has A 1, B -5, C 24, hence t = 5 - 1 = 4.
void hitEllipsoid(const Primitive& p, Vec3 o, Vec3 d, Hit& hit) {
    const Vec3 r = p.b;
    const Vec3 oc = {(o.x - p.a.x) / r.x, (o.y - p.a.y) / r.y, (o.z - p.a.z) / r.z};
    const Vec3 dd = {d.x / r.x, d.y / r.y, d.z / r.z};
    const float A = dot(dd, dd), B = dot(oc, dd), C = dot(oc, oc) - 1;
    const float disc = B * B - A * C;
    if (disc < 0) return;
    const float t = (-B - std::sqrt(disc)) / A;
    // Only the entry point is considered, so a ray that starts inside the ellipsoid does not hit
    // it.
    if (t <= 0 || t >= hit.t) return;
    const Vec3 q = o + d * t - p.a;
    // Dividing by the squared radii gives the surface gradient; the plain offset from the centre
    // would be the normal of a sphere only.
    hit = Hit{t, normalise({q.x / (r.x * r.x), q.y / (r.y * r.y), q.z / (r.z * r.z)}), &p};
}

// Tries the endless cylinder round the axis first, then a round end if the point falls beyond the
// segment. The formulas leave out the direction's length, so d must be a unit vector, as viewRay
// supplies.
void hitCapsule(const Primitive& p, Vec3 o, Vec3 d, Hit& hit) {
    const Vec3 ba = p.b - p.a, oa = o - p.a;
    const float baba = dot(ba, ba), bard = dot(ba, d), baoa = dot(ba, oa);
    const float rdoa = dot(d, oa), oaoa = dot(oa, oa);
    const float r = p.radius;
    float a = baba - bard * bard;
    float b = baba * rdoa - baoa * bard;
    float c = baba * oaoa - baoa * baoa - r * r * baba;
    float h = b * b - a * c;
    float t = -1;
    if (h >= 0 && a != 0) {
        t = (-b - std::sqrt(h)) / a;
        // Position along the axis multiplied by its squared length: 0 is at p.a and baba at p.b,
        // so the comparison needs no division.
        const float y = baoa + t * bard;
        if (y <= 0 || y >= baba) {
            // One of the round ends.
            const Vec3 oc = y <= 0 ? oa : o - p.b;
            b = dot(d, oc);
            c = dot(oc, oc) - r * r;
            h = b * b - c;
            t = h > 0 ? -b - std::sqrt(h) : -1;
        }
    }
    if (t <= 0 || t >= hit.t) return;
    const Vec3 q = o + d * t - p.a;
    // The nearest point of the axis, held to the segment, serves the side and both ends alike: the
    // normal points from it to the surface.
    const float k = std::clamp(dot(q, ba) / baba, 0.0f, 1.0f);
    hit = Hit{t, normalise(q - ba * k), &p};
}

void hitBox(const Primitive& p, Vec3 o, Vec3 d, Hit& hit) {
    // Into the box's own frame.
    Vec3 lo = rotateZ(rotateY(o - p.a, -p.yaw), -p.roll);
    // Yaw is undone before roll, the reverse of the order in which the normal is turned back at
    // the end. The direction is only rotated, never shifted.
    Vec3 ld = rotateZ(rotateY(d, -p.yaw), -p.roll);
    const float ox[3] = {lo.x, lo.y, lo.z}, dx[3] = {ld.x, ld.y, ld.z}, hx[3] = {p.b.x, p.b.y, p.b.z};
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int axis = 0;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses the box or is not limited by them;
        // dividing by the tiny component is avoided both ways.
        if (std::fabs(dx[i]) < 1e-8f) {
            if (std::fabs(ox[i]) > hx[i]) return;
            continue;
        }
        float t1 = (-hx[i] - ox[i]) / dx[i], t2 = (hx[i] - ox[i]) / dx[i];
        float s = -1;
        // Going towards positive, the ray enters through the negative face, so the sign starts at
        // -1. Otherwise the two distances swap: from 5 with direction -1 and half size 1, t1 = 6
        // and t2 = 4 become 4 and 6, and the normal is +1.
        if (t1 > t2) std::swap(t1, t2), s = 1;
        // The ray is inside only after entering all three slabs, so the latest entry counts, and
        // its axis tells which face was struck.
        if (t1 > tNear) tNear = t1, axis = i, sign = s;
        tFar = std::min(tFar, t2);
    }
    // Leaving one slab before entering another means a miss. A start inside the box counts as none
    // too.
    if (tNear > tFar || tNear <= 0 || tNear >= hit.t) return;
    Vec3 n = axis == 0 ? Vec3{sign, 0, 0} : axis == 1 ? Vec3{0, sign, 0} : Vec3{0, 0, sign};
    hit = Hit{tNear, rotateY(rotateZ(n, p.roll), p.yaw), &p};
}

// Where a primitive can show in the picture: the square round its bounding
// sphere, in picture pixels. The rays are parallel, so no ray outside it can hit.
struct Reach {
    float x0, y0, x1, y1;
};

// The sphere must enclose the whole primitive, or renderModel would cut pieces off. For a box the
// half diagonal covers any yaw and roll; for a capsule it is half the length plus the radius.
Reach reachOf(const Primitive& p, const View& view) {
    Vec3 centre = p.a;
    float radius = 0;
    switch (p.shape) {
        case Shape::Ellipsoid: radius = std::max({p.b.x, p.b.y, p.b.z}); break;
        case Shape::Capsule:
            centre = (p.a + p.b) * 0.5f;
            radius = std::sqrt(dot(p.b - p.a, p.b - p.a)) * 0.5f + p.radius;
            break;
        case Shape::Box: radius = std::sqrt(dot(p.b, p.b)); break;
    }
    const Vec3 v = rotateX(rotateY(centre, view.yaw), view.pitch);
    // Picture y grows downwards while model y grows upwards, hence the minus.
    const float cx = view.originX + v.x * view.scale, cy = view.originY - v.y * view.scale;
    // One pixel of slack absorbs rounding at the border.
    const float r = radius * view.scale + 1;
    return Reach{cx - r, cy - r, cx + r, cy + r};
}

}  // namespace

// Gives the ray for a picture point, in model space. Coordinates are in final picture pixels and
// may be fractional. The view turns by yaw and then pitch, so here pitch is undone first. The
// direction is the same for every point and has length 1, which hitCapsule needs.
void viewRay(const View& view, float x, float y, Vec3& origin, Vec3& direction) {
    direction = rotateY(rotateX(Vec3{0, 0, -1}, -view.pitch), -view.yaw);
    const float vx = (x - view.originX) / view.scale, vy = (view.originY - y) / view.scale;
    // Rays start just in front of the model (it spans a picture's width at
    // most): from farther away, thin shapes would lose their hits to rounding.
    origin = rotateY(rotateX(Vec3{vx, vy, 400.0f / view.scale}, -view.pitch), -view.yaw);
}

// Casts one ray for each cell of a picture factor times larger each way, then shrinks the result:
// 112 by 64 with factor 3 means 336 by 192 rays.
ColourImage renderModel(const std::vector<Primitive>& model, const View& view, int width, int height, int factor) {
    ColourImage big(width * factor, height * factor);
    const Vec3 light = normalise(view.light);
    std::vector<Reach> reach;
    for (const Primitive& p : model) reach.push_back(reachOf(p, view));
    for (int py = 0; py < big.height(); ++py) {
        for (int px = 0; px < big.width(); ++px) {
            // The centre of the fine cell in final picture pixels: with factor 3 the first three
            // lie at 1/6, 1/2 and 5/6.
            const float x = (px + 0.5f) / factor, y = (py + 0.5f) / factor;
            // The ray, from view space back into model space.
            Vec3 origin, dir;
            viewRay(view, x, y, origin, dir);
            Hit hit;
            // A chessboard in final pixels, not fine cells, so a sparse part is either there or
            // gone for a whole pixel. In the gaps, whatever lies behind it shows.
            const bool gap = ((px / factor) + (py / factor)) % 2 == 1;
            for (size_t i = 0; i < model.size(); ++i) {
                const Primitive& p = model[i];
                if (x < reach[i].x0 || x > reach[i].x1 || y < reach[i].y0 || y > reach[i].y1) continue;
                if (p.material.sparse && gap) continue;
                switch (p.shape) {
                    case Shape::Ellipsoid: hitEllipsoid(p, origin, dir, hit); break;
                    case Shape::Capsule: hitCapsule(p, origin, dir, hit); break;
                    case Shape::Box: hitBox(p, origin, dir, hit); break;
                }
            }
            if (hit.what == nullptr) continue;
            const Material& m = hit.what->material;
            const Vec3 point = origin + dir * hit.t;
            // The pattern is asked in model space, so it stays fixed to the model whatever the
            // view.
            const Rgb base = m.pattern ? m.pattern(point) : m.colour;
            // Light and normal compared in view space.
            const Vec3 n = rotateX(rotateY(hit.normal, view.yaw), view.pitch);
            const float diffuse = std::max(0.0f, dot(n, light));
            const Vec3 v = {0, 0, 1};
            const Vec3 reflected = n * (2 * dot(n, light)) - light;
            const float spec = std::pow(std::max(0.0f, dot(reflected, v)), m.hardness) * m.shine;
            // Full light can exceed the base colour: with ambient 0.3 the factor is 0.3 + 0.7 *
            // 1.15 = 1.105. The highlight is added on top, so the sum is clamped before it is
            // stored.
            const Rgb lit = base * (view.ambient + (1 - view.ambient) * 1.15f * diffuse) + Rgb{255, 250, 235} * spec;
            big.at(px, py) = Rgba{clampRgb(lit), 1.0f};
        }
    }
    return ColourImage::downsample(big, factor);
}

}  // namespace artgen
