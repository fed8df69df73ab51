// The stage's node index: a grid of node rectangles and each node's place in
// the list, both brought up to date lazily, once per change of the scene.
#include "graphics/scene/node_index.h"

#include <algorithm>

#include "graphics/scene/node.h"
#include "graphics/scene/stage.h"

namespace graphics {

void NodeIndex::forget(Node* node) {
    if (node->indexed) grid.erase(node);
    node->indexed = false;
}

void NodeIndex::sync(Stage& stage) {
    uint32_t rank = 0;
    for (Node* node = stage.firstNode; node; node = node->next) {
        node->listRank = rank++;
        if (node->indexed && node->indexedBounds == node->bounds) continue;
        forget(node);
        if (!grid.insert(node, node->bounds)) {
            failed = true;
            for (Node* n = stage.firstNode; n; n = n->next) forget(n);
            return;
        }
        node->indexed = true;
        node->indexedBounds = node->bounds;
    }
    syncedGeneration = stage.sceneGeneration;
    synced = true;
}

bool NodeIndex::nodesToDraw(Stage& stage, const Rect& area, std::vector<Node*>*& out) {
    // An empty area still meets nodes under the overlap test; the walk handles it.
    if (failed || isEmpty(area) || !CellGrid<Node>::searchable(area.left, area.top, area.right - 1, area.bottom - 1)) {
        return false;
    }
    if (!synced || syncedGeneration != stage.sceneGeneration) sync(stage);
    if (failed) return false;
    ++visitMark;
    found.clear();
    grid.forEachNear(area.left, area.top, area.right - 1, area.bottom - 1, [&](Node* node, const Rect&, uint64_t) {
        if (node->visitMark == visitMark) return;
        node->visitMark = visitMark;
        if (Stage::drawsInto(area, *node)) found.push_back(node);
    });
    std::sort(found.begin(), found.end(), [](const Node* a, const Node* b) { return a->listRank > b->listRank; });
    out = &found;
    return true;
}

}  // namespace graphics
