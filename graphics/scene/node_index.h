// The stage's index of its nodes by place, so that drawing an area visits only
// the nodes that can touch it, in the order of the stage's list.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/core/rect.h"
#include "graphics/scene/cell_grid.h"

namespace graphics {

class Node;
class Stage;

class NodeIndex {
public:
    // Drops a node that leaves the stage's list.
    void forget(Node* node);
    // The nodes that draw into area, farthest first, as the walk of the whole
    // list from its far end would find them. False when walking the list is
    // the better way for this area (or the index has no memory to work with).
    bool nodesToDraw(Stage& stage, const Rect& area, std::vector<Node*>*& out);

private:
    // Brings the places and list positions up to date when the scene changed.
    void sync(Stage& stage);

    CellGrid<Node> grid;
    std::vector<Node*> found;
    uint32_t syncedGeneration = 0;
    bool synced = false;
    bool failed = false;
    uint32_t visitMark = 0;
};

}  // namespace graphics
