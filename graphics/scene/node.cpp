// Node: list membership, moves that invalidate only what changed, velocity.
#include "graphics/scene/node.h"

#include "graphics/scene/stage.h"

namespace graphics {

namespace {

// Distance covered in elapsed ticks at a velocity per second (256 ticks). The
// product is taken wide so that a long pause cannot overflow it.
Fixed distance(Fixed velocity, int32_t elapsed) {
    return static_cast<Fixed>((static_cast<int64_t>(velocity) * elapsed) >> 8);
}

}  // namespace

Node::Node(Stage* stage, const NodePosition& position)
    : stage(stage),
      x(position.x - stage->originX),
      y(position.y - stage->originY),
      depth(position.depth),
      // A node made during a tick pass waits for the next one.
      tickedPass(stage->tickPass) {
    stage->insertNode(this);
}

Node::~Node() {
    nodeFlags |= Hidden;
    stage->invalidate(bounds);
    if (focusNode() == this) setFocusNode(nullptr);
    stage->removeNode(this);
}

void Node::shift(Fixed dx, Fixed dy) {
    x -= dx;
    y -= dy;
    updateBounds();
    stage->boundsChanged();
}

void Node::tick(int32_t elapsed) {
    if (nodeFlags & Moving) moveBy(distance(vx, elapsed), distance(vy, elapsed), distance(vdepth, elapsed));
}

void Node::setVelocity(Fixed newVx, Fixed newVy, Fixed newVdepth) {
    vx = newVx;
    vy = newVy;
    vdepth = newVdepth;
    nodeFlags |= Moving;
}

void Node::stop() { nodeFlags &= static_cast<uint16_t>(~Moving); }

void Node::resume() { nodeFlags |= Moving; }

bool Node::handleEvent(const MouseEvent&) { return false; }

void Node::moveBy(Fixed dx, Fixed dy, Fixed ddepth) {
    bool changed = false;
    if (ddepth != 0) {
        const bool wasDrawn = depth > 0;
        depth += ddepth;
        if (stage->reorderNode(this)) changed = true;
        if (nodeFlags & Perspective) changed = true;
        // Only depths above 0 are drawn, so crossing 0 shows or hides the node
        // even when its place in the list stays the same.
        if ((depth > 0) != wasDrawn) changed = true;
    }
    const int32_t oldPixelX = x >> 8;
    const int32_t oldPixelY = y >> 8;
    x += dx;
    y += dy;
    if (changed || (x >> 8) != oldPixelX || (y >> 8) != oldPixelY) refresh();
}

void Node::moveTo(const NodePosition& position) {
    moveBy(position.x - stage->originX - x, position.y - stage->originY - y, position.depth - depth);
}

void Node::setX(Fixed newX) { moveBy(newX - stage->originX - x, 0, 0); }

void Node::setY(Fixed newY) { moveBy(0, newY - stage->originY - y, 0); }

void Node::setDepth(Fixed newDepth) { moveBy(0, 0, newDepth - depth); }

void Node::refresh() {
    if (!(nodeFlags & Hidden)) stage->invalidate(bounds);
    updateBounds();
    stage->boundsChanged();
    if (!(nodeFlags & Hidden)) stage->invalidate(bounds);
}

}  // namespace graphics
