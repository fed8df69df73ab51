// Stage: the scene of one drawing surface. It owns depth-sorted nodes, records
// the canvas areas that changed and redraws only those, farthest node first.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "graphics/core/fixed.h"
#include "graphics/core/rect.h"
#include "graphics/scene/dirty_list.h"
#include "graphics/scene/dirty_mode.h"

namespace graphics {

class Canvas;
class Node;
class NodeIndex;
struct MouseEvent;

class Stage {
public:
    // Links the stage in at the head of the global list; the derived class sets
    // canvas, viewport and mode.
    Stage(Fixed originX, Fixed originY, int32_t background);
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Draws the recorded areas (or everything in FullRedraw) and presents them.
    virtual void redraw() = 0;
    // Hands one drawn canvas area to the screen.
    virtual void present(const Rect& area) = 0;
    // Destroys every node and leaves the global list.
    virtual ~Stage();
    // Whether a mouse event is meant for this stage: its point lies in the viewport.
    virtual bool acceptsEvent(const MouseEvent& event);

    // A viewport other than the canvas size scales. Unless it is a whole
    // multiple of the canvas in each direction the stage redraws everything
    // (FullRedraw) while it lasts; the mode chosen comes back with a viewport
    // that allows it.
    void setViewport(const Rect& rect, DirtyMode newMode, bool redrawAll);
    // Records the whole canvas, or the part of area that lies on it.
    void invalidate();
    void invalidate(const Rect& area);
    void scroll(Fixed dx, Fixed dy);
    // One frame: advance the nodes, destroy those that asked to go, redraw.
    void tick();
    void drawArea(const Rect& area);
    bool dispatchEvent(const MouseEvent& event);
    // Window client point to canvas point through the viewport.
    void toCanvasPoint(int16_t x, int16_t y, int16_t& canvasX, int16_t& canvasY) const;

    // Links a node in by depth, nearest first, and invalidates its bounds; nodes call these themselves.
    void insertNode(Node* node);
    void removeNode(Node* node);
    // Re-inserts the node when its depth no longer fits its place; true when it moved.
    bool reorderNode(Node* node);
    // Told by a node whose bounds changed, so that drawing finds it at its new place.
    void boundsChanged() { ++sceneGeneration; }
    // Whether drawing an area draws the node: shown, in front of the eye and
    // with pixels in the area.
    static bool drawsInto(const Rect& area, const Node& node);

    Stage* next = nullptr;
    Stage* prev = nullptr;
    int32_t background;    // fill colour of every redrawn area; 0 is no fill
    int32_t scaleX = 256;  // viewport to canvas pixels, 8 fraction bits
    int32_t scaleY = 256;
    Fixed originX;
    Fixed originY;
    Node* firstNode = nullptr;  // nearest
    Node* lastNode = nullptr;   // farthest
    int32_t lastTick;
    Canvas* canvas = nullptr;  // not owned
    Rect viewport;
    DirtyList dirty;
    DirtyMode mode = DirtyMode::FullRedraw;
    DirtyMode chosenMode = DirtyMode::FullRedraw;  // the mode asked for, which mode follows where it can
    // Counts ticks, so that each node is ticked once per pass.
    uint32_t tickPass = 0;
    // Changes on every insertion and removal, so that a walk can notice that
    // the list changed under it.
    uint32_t listVersion = 0;
    // Changes with every change that may move a node on the canvas or in the
    // list, so that the node index knows when to look again.
    uint32_t sceneGeneration = 0;

private:
    // The first node of every depth in the list, so that a new node finds its
    // place without walking past all the nearer ones. Keyed by the depth each
    // node was filed under (Node::listDepth), which a depth change updates
    // through reorderNode.
    std::map<Fixed, Node*> firstOfDepth;
    void leaveDepthGroup(Node* node);

    NodeIndex* nodeIndex = nullptr;  // made on the first drawn area; none without memory
    bool nodeIndexFailed = false;
};

// Ticks every stage, newest first.
void updateAllStages();
// Gives a mouse event to the focus stage, or else to the first stage that accepts it.
bool dispatchMouseEvent(const MouseEvent& event);
// Makes node (or none) the node that captures every mouse event.
void setFocusNode(Node* node);

// The newest stage (the head of the global list), the focus node and its stage; null when none.
Stage* firstStage();
Node* focusNode();
Stage* focusStage();

}  // namespace graphics
