// Node: one element of a stage, with a position, a depth, a velocity and the
// rectangle it covers on the stage's canvas. Subclasses give it a shape and a look.
#pragma once

#include <cstdint>

#include "graphics/core/fixed.h"
#include "graphics/core/rect.h"

namespace graphics {

class Canvas;
class ColorRemapSet;
class Stage;
struct MouseEvent;

// Where a node is made: canvas position and depth, all Fixed.
struct NodePosition {
    Fixed x = 0;
    Fixed y = 0;
    Fixed depth = 0;
};

class Node {
public:
    // Bits of nodeFlags.
    enum Flag : uint16_t {
        PendingDelete = 1,  // the stage destroys the node after the current tick pass
        Hidden = 2,         // not drawn, and its own changes invalidate nothing
        ScreenFixed = 4,    // scrolling the stage leaves the node where it is on the canvas
        Moving = 8,         // tick applies the velocity
        Perspective = 16,   // the size follows the depth, so a depth change always refreshes
    };

    // Takes the position relative to the stage origin and joins the stage's list;
    // the derived constructor computes bounds.
    Node(Stage* stage, const NodePosition& position);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Recomputes bounds from the position and the node's shape.
    virtual void updateBounds() = 0;
    // Invalidates the rectangle, releases the focus and leaves the stage's list.
    virtual ~Node();
    // Moves by minus the amount without invalidating: the scrolling stage
    // invalidates the whole canvas.
    virtual void shift(Fixed dx, Fixed dy);
    virtual void draw(Canvas* canvas) = 0;
    virtual void tick(int32_t elapsed);
    virtual void setVelocity(Fixed vx, Fixed vy, Fixed vdepth);
    virtual void stop();
    virtual void resume();
    // True when the node takes the event; false lets it fall through to farther nodes.
    virtual bool handleEvent(const MouseEvent& event);

    // Redraws only when the whole-pixel position or the drawing order changes.
    void moveBy(Fixed dx, Fixed dy, Fixed ddepth);
    void moveTo(const NodePosition& position);
    void setX(Fixed x);
    void setY(Fixed y);
    void setDepth(Fixed depth);
    // Invalidates the old rectangle, recomputes it and invalidates the new one.
    void refresh();

    Node* prev = nullptr;
    Node* next = nullptr;
    Stage* const stage;
    Fixed x;
    Fixed y;
    Fixed depth;  // smaller is nearer; only depths above 0 are drawn
    Fixed vx = 0;
    Fixed vy = 0;
    Fixed vdepth = 0;
    Rect bounds;
    const uint8_t* remapTable = nullptr;      // 256 entries, not owned
    const ColorRemapSet* blendSet = nullptr;  // used when remapTable is none; not owned
    uint16_t nodeFlags = 0;
    // The stage's tick pass that last ticked this node, so that a node re-sorted
    // during the pass is ticked once.
    uint32_t tickedPass;

    // Kept by the stage's node index: where it filed the node, and the node's
    // position in the list when it last looked.
    Rect gridArea;
    Rect indexedBounds;
    Fixed listDepth = 0;  // the depth the stage's list has the node under
    uint32_t listRank = 0;
    uint32_t visitMark = 0;
    bool indexed = false;
};

}  // namespace graphics
