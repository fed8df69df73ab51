// CubeNode: placing, bounds, drawing and the per-tick motion of a solid.
#include "graphics/3d/cube_node.h"

#include <limits>

#include "graphics/3d/camera.h"
#include "graphics/3d/solid.h"
#include "graphics/scene/stage.h"

namespace graphics {

namespace {

// Truncated towards zero, stopping at the ends of 32 bits.
Fixed depthInFixed(double worldUnits) {
    const double f = worldUnits * 256.0;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here
    // instead of reaching the cast, where it would be undefined.
    if (!(f < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (!(f > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<Fixed>(f);
}

bool isZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

CubeNode::CubeNode(Stage* stage, Solid* solid, const Camera* camera)
    : Node(stage, NodePosition{}), solid(solid), camera(camera) {
    // The node's position comes first, from the centre alone; the bounds need all the corners
    // projected, and only then is there an area to invalidate.
    place();
    updateBounds();
    if (!(nodeFlags & Hidden)) this->stage->invalidate(bounds);
}

void CubeNode::place() {
    const Vector3 c = camera->toCamera(solid->position);
    ScreenPoint p;
    if (!camera->project(c, p)) return;
    // Points in front of the camera have negative z, so the sign is flipped to make depth grow
    // with distance: z = -200 gives 200 * 256 = 51200.
    moveTo(NodePosition{p.x, p.y, depthInFixed(-double{c.z})});
}

void CubeNode::updateBounds() {
    solid->transformVertices();
    const bool ok = solid->projectVertices(*camera);
    offScreen = ok ? 0 : 1;
    // After a failed projection some screen points are stale, so the bounds become an empty
    // rectangle instead of being computed from them.
    bounds = ok ? solid->screenBounds() : Rect{};
}

void CubeNode::draw(Canvas* canvas) {
    if (!offScreen) solid->draw(canvas);
}

void CubeNode::tick(int32_t elapsed) {
    // Ticks are 1/256 second: an elapsed of 128 gives dt = 0.5, so a velocity of 10 moves the
    // solid 5 units.
    const float dt = static_cast<float>(elapsed / 256.0);
    if (!isZero(velocity)) {
        solid->position = Vector3{static_cast<float>(solid->position.x + double{velocity.x} * dt),
                                  static_cast<float>(solid->position.y + double{velocity.y} * dt),
                                  static_cast<float>(solid->position.z + double{velocity.z} * dt)};
    }
    if (!isZero(spin)) {
        solid->angleX = static_cast<float>(solid->angleX + double{spin.x} * dt);
        solid->angleY = static_cast<float>(solid->angleY + double{spin.y} * dt);
        solid->angleZ = static_cast<float>(solid->angleZ + double{spin.z} * dt);
    }
    place();
    refresh();
}

}  // namespace graphics
