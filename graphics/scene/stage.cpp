// The stage: node list, frame, dirty-area redraw, viewport and mouse routing.
#include "graphics/scene/stage.h"

#include <new>

#include "graphics/canvas/canvas.h"
#include "graphics/core/input_queue.h"
#include "graphics/display/frame_timer.h"
#include "graphics/scene/node.h"
#include "graphics/scene/node_index.h"

namespace graphics {

namespace {

Stage* stageListHead = nullptr;
Node* currentFocusNode = nullptr;

Rect canvasRect(const Canvas* canvas) { return Rect{0, 0, canvas->raster.width, canvas->raster.height}; }

bool insideHalfOpen(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The scale from one viewport extent to the canvas extent. A viewport without
// area (a minimised window) has no meaningful scale; one to one keeps the
// point conversion finite until the next real size arrives.
int32_t scaleFactor(int canvasExtent, int viewportExtent) {
    if (viewportExtent <= 0) return 256;
    return static_cast<int32_t>(static_cast<int64_t>(canvasExtent) * 256 / viewportExtent);
}

}  // namespace

Stage::Stage(Fixed originX, Fixed originY, int32_t background)
    : background(background), originX(originX), originY(originY), lastTick(FrameTimer::now()) {
    next = stageListHead;
    if (stageListHead) stageListHead->prev = this;
    stageListHead = this;
}

Stage::~Stage() {
    for (Node* node = firstNode; node;) {
        Node* successor = node->next;
        delete node;
        node = successor;
    }
    if (prev)
        prev->next = next;
    else
        stageListHead = next;
    if (next) next->prev = prev;
    dirty.clear();
    delete nodeIndex;
}

// An empty node rectangle could pass the plain overlap test while lying inside
// the area, so it is excluded first.
bool Stage::drawsInto(const Rect& a, const Node& node) {
    const Rect& r = node.bounds;
    return !(node.nodeFlags & Node::Hidden) && node.depth > 0 && r.left < r.right && r.top < r.bottom &&
           a.left < r.right && a.right > r.left && a.top < r.bottom && a.bottom > r.top;
}

bool Stage::acceptsEvent(const MouseEvent& event) { return insideHalfOpen(viewport, event.x, event.y); }

void Stage::setViewport(const Rect& rect, DirtyMode newMode, bool redrawAll) {
    viewport = rect;
    if (newMode != DirtyMode::KeepMode) chosenMode = newMode;
    const DirtyMode previous = mode;
    mode = chosenMode;
    const int canvasWidth = canvas->raster.width;
    const int canvasHeight = canvas->raster.height;
    if (rect.width() == canvasWidth && rect.height() == canvasHeight) {
        scaleX = 256;
        scaleY = 256;
    } else {
        scaleX = scaleFactor(canvasWidth, rect.width());
        scaleY = scaleFactor(canvasHeight, rect.height());
        // Only at a whole scale does an area scaled on its own match the
        // whole stretched copy; otherwise partial presents would be wrong.
        const bool wholeScale = rect.width() > 0 && rect.height() > 0 && rect.width() % canvasWidth == 0 &&
                                rect.height() % canvasHeight == 0;
        if (!wholeScale) mode = DirtyMode::FullRedraw;
    }
    // Back to recording: the first frame covers everything once.
    if (redrawAll || (previous == DirtyMode::FullRedraw && mode != DirtyMode::FullRedraw)) invalidate();
}

void Stage::invalidate() {
    if (canvas) invalidate(canvasRect(canvas));
}

void Stage::invalidate(const Rect& area) {
    ++sceneGeneration;
    // A derived stage that failed to get a canvas still destroys its nodes.
    if (mode == DirtyMode::FullRedraw || !canvas) return;
    const Rect r = intersect(canvasRect(canvas), area);
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (mode == DirtyMode::MergeUnion)
        dirty.addUnion(r);
    else
        dirty.addSplit(r);
}

void Stage::scroll(Fixed dx, Fixed dy) {
    originX += dx;
    originY += dy;
    for (Node* node = firstNode; node; node = node->next) {
        if (!(node->nodeFlags & Node::ScreenFixed)) node->shift(dx, dy);
    }
    invalidate();
}

void Stage::tick() {
    const int32_t now = FrameTimer::now();
    const int32_t elapsed = now - lastTick;
    // A node's tick may change its depth (or another node's) and so re-sort the
    // list under the walk; the walk then starts again and the pass mark keeps
    // every node to one tick.
    ++tickPass;
    for (Node* node = firstNode; node;) {
        if (!(node->nodeFlags & Node::PendingDelete) && node->tickedPass != tickPass) {
            node->tickedPass = tickPass;
            const uint32_t version = listVersion;
            node->tick(elapsed);
            if (version != listVersion) {
                node = firstNode;
                continue;
            }
        }
        node = node->next;
    }
    lastTick = now;
    for (Node* node = firstNode; node;) {
        Node* successor = node->next;
        if (node->nodeFlags & Node::PendingDelete) delete node;
        node = successor;
    }
    // Once a frame the node index looks at every node again, in case one
    // changed its rectangle without telling.
    ++sceneGeneration;
    redraw();
}

void Stage::drawArea(const Rect& area) {
    canvas->clip = area;
    if (background != 0) {
        canvas->setColorRaw(static_cast<uint32_t>(background));
        canvas->fillRectClipped(area);
    }
    if (nodeIndex == nullptr && !nodeIndexFailed) {
        nodeIndex = new (std::nothrow) NodeIndex;
        nodeIndexFailed = nodeIndex == nullptr;
    }
    std::vector<Node*>* nodes = nullptr;
    if (nodeIndex && nodeIndex->nodesToDraw(*this, area, nodes)) {
        for (Node* node : *nodes) node->draw(canvas);
        return;
    }
    for (Node* node = lastNode; node; node = node->prev) {
        if (drawsInto(area, *node)) node->draw(canvas);
    }
}

void Stage::toCanvasPoint(int16_t x, int16_t y, int16_t& canvasX, int16_t& canvasY) const {
    // 64-bit products: a tiny viewport gives large factors.
    canvasX = static_cast<int16_t>((static_cast<int64_t>(x - viewport.left) * scaleX) >> 8);
    canvasY = static_cast<int16_t>((static_cast<int64_t>(y - viewport.top) * scaleY) >> 8);
}

bool Stage::dispatchEvent(const MouseEvent& event) {
    MouseEvent local = event;
    toCanvasPoint(event.x, event.y, local.x, local.y);
    if (focusStage() == this) return currentFocusNode->handleEvent(local);
    for (Node* node = firstNode; node; node = node->next) {
        if (insideHalfOpen(node->bounds, local.x, local.y) && node->handleEvent(local)) return true;
    }
    return false;
}

// The list is sorted by depth, so the first node of the nearest depth at or
// beyond the new node's is the first node that a walk from the front would
// stop at; the new node goes in before it and becomes the first of its depth.
void Stage::insertNode(Node* node) {
    ++listVersion;
    ++sceneGeneration;
    node->indexed = false;
    node->listDepth = node->depth;
    const auto group = firstOfDepth.lower_bound(node->depth);
    Node* before = group != firstOfDepth.end() ? group->second : nullptr;
    Node* after = before ? before->prev : lastNode;
    node->prev = after;
    node->next = before;
    if (after)
        after->next = node;
    else
        firstNode = node;
    if (before)
        before->prev = node;
    else
        lastNode = node;
    if (group != firstOfDepth.end() && group->first == node->depth)
        group->second = node;
    else
        firstOfDepth.emplace_hint(group, node->depth, node);
}

void Stage::leaveDepthGroup(Node* node) {
    const auto group = firstOfDepth.find(node->listDepth);
    if (group == firstOfDepth.end() || group->second != node) return;
    if (node->next && node->next->listDepth == node->listDepth)
        group->second = node->next;
    else
        firstOfDepth.erase(group);
}

void Stage::removeNode(Node* node) {
    ++listVersion;
    ++sceneGeneration;
    if (nodeIndex) nodeIndex->forget(node);
    leaveDepthGroup(node);
    if (node->prev)
        node->prev->next = node->next;
    else
        firstNode = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        lastNode = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
}

bool Stage::reorderNode(Node* node) {
    const bool outOfPlace =
        (node->prev && node->prev->depth >= node->depth) || (node->next && node->next->depth < node->depth);
    if (!outOfPlace) {
        // Still in place, so nearer than every other node of its new depth.
        if (node->listDepth != node->depth) {
            leaveDepthGroup(node);
            node->listDepth = node->depth;
            firstOfDepth[node->depth] = node;
        }
        return false;
    }
    removeNode(node);
    insertNode(node);
    return true;
}

void updateAllStages() {
    for (Stage* stage = stageListHead; stage;) {
        Stage* successor = stage->next;
        stage->tick();
        stage = successor;
    }
}

bool dispatchMouseEvent(const MouseEvent& event) {
    if (Stage* stage = focusStage()) return stage->dispatchEvent(event);
    for (Stage* stage = stageListHead; stage; stage = stage->next) {
        if (stage->acceptsEvent(event)) return stage->dispatchEvent(event);
    }
    return false;
}

void setFocusNode(Node* node) { currentFocusNode = node; }

Stage* firstStage() { return stageListHead; }

Node* focusNode() { return currentFocusNode; }

Stage* focusStage() { return currentFocusNode ? currentFocusNode->stage : nullptr; }

}  // namespace graphics
