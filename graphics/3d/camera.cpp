// The camera's view matrix and projection, and the winding test of projected faces.
#include "graphics/3d/camera.h"

#include <cmath>
#include <limits>

namespace graphics {

namespace {

// The divisor of fieldOfView: this value, not the exact half of pi, gives a depth scale of 1.
constexpr double quarterTurn = 1.5708;

// Truncated towards zero; values beyond 32 bits (a point right beside the
// camera) stop at the largest ones.
Fixed toFixedTruncated(double pixels) {
    const double f = pixels * 256.0;
    if (!(f > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(f < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<Fixed>(f);
}

}  // namespace

void Camera::computeView() {
    view = rotationMatrix(-angleX, -angleY, -angleZ);
    scaleColumns(view, Vector3{aspect, 1, static_cast<float>(fieldOfView / quarterTurn)});
}

Vector3 Camera::toCamera(const Vector3& world) const { return transform(world - position, view); }

bool Camera::project(const Vector3& p, ScreenPoint& out) const {
    if (!(p.z < 0)) return false;
    const double depth = -double{p.z};
    const double sx = (p.x / depth) * width + (width / 2) + 0.5;
    const double sy = height - ((p.y / depth) * height + (height / 2) + 0.5);
    out.x = toFixedTruncated(sx);
    out.y = toFixedTruncated(sy);
    return true;
}

bool facesViewer(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
    // The sign of the cross product of the Fixed values, exact even for points
    // far outside the canvas; dividing every coordinate by 256 keeps the sign.
    using Wide = __int128;
    const Wide d = Wide{int64_t{a.y} - b.y} * (int64_t{c.x} - b.x) - Wide{int64_t{c.y} - b.y} * (int64_t{a.x} - b.x);
    return d < 0;
}

}  // namespace graphics
