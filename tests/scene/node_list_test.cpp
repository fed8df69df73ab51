// The stage's depth-sorted node list, node moves and what they invalidate, and
// the tick and deletion passes.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "scene_fixtures.h"

namespace scenetest {
namespace {

TEST(NodeList, SortsByDepthWithTheLatestOfEqualDepthsFirst) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    auto* a = new BoxNode(&stage, at(0, 0, 5), 4, 4, 1);
    auto* b = new BoxNode(&stage, at(0, 0, 3), 4, 4, 1);
    auto* c = new BoxNode(&stage, at(0, 0, 5), 4, 4, 1);
    auto* d = new BoxNode(&stage, at(0, 0, 1), 4, 4, 1);
    auto* e = new BoxNode(&stage, at(0, 0, 3), 4, 4, 1);
    // c comes before a and e before b because a new node goes in front of those already at its
    // depth.
    EXPECT_EQ(nodeOrder(stage), (std::vector<Node*>{d, e, b, c, a}));
    std::vector<Node*> backwards;
    // Walking prev from the tail must give the exact reverse, which catches an insertion that
    // updated only one of the two links.
    for (Node* node = stage.lastNode; node; node = node->prev) backwards.push_back(node);
    EXPECT_EQ(backwards, (std::vector<Node*>{a, c, b, e, d}));
}

TEST(NodeList, RemovingEndsAndMiddleKeepsBothLinks) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    auto* a = new BoxNode(&stage, at(0, 0, 1), 4, 4, 1);
    auto* b = new BoxNode(&stage, at(0, 0, 2), 4, 4, 1);
    auto* c = new BoxNode(&stage, at(0, 0, 3), 4, 4, 1);
    auto* d = new BoxNode(&stage, at(0, 0, 4), 4, 4, 1);
    // Deleting a node takes it out of the stage's list. The head goes first, then a middle node,
    // then the tail, so that firstNode, lastNode and the inner links all have to be updated.
    delete a;
    delete c;
    EXPECT_EQ(nodeOrder(stage), (std::vector<Node*>{b, d}));
    EXPECT_EQ(stage.lastNode, d);
    EXPECT_EQ(d->prev, b);
    delete d;
    EXPECT_EQ(stage.firstNode, b);
    EXPECT_EQ(stage.lastNode, b);
}

TEST(NodeList, ReorderOnlyWhenTheDepthLeavesItsPlace) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    auto* near = new BoxNode(&stage, at(0, 0, 10), 4, 4, 1);
    auto* middle = new BoxNode(&stage, at(10, 0, 20), 4, 4, 1);
    auto* far = new BoxNode(&stage, at(20, 0, 30), 4, 4, 1);
    // Creating the nodes marked their bounds. The list is emptied so that the checks below see
    // only the effect of setDepth.
    stage.dirty.clear();

    // Within its neighbours: no re-sort and, without Perspective, nothing redrawn.
    middle->setDepth(toFixed(25));
    EXPECT_EQ(nodeOrder(stage), (std::vector<Node*>{near, middle, far}));
    EXPECT_TRUE(stage.dirtyAreas().empty());

    // Past the far node: re-sorted and its rectangle redrawn.
    middle->setDepth(toFixed(35));
    EXPECT_EQ(nodeOrder(stage), (std::vector<Node*>{near, far, middle}));
    // The bounds do not depend on depth here, so only the middle node's own rectangle is marked,
    // and its neighbours' are not.
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{10, 0, 14, 4}}));

    // Equal to its predecessor: moved to the front of its equals.
    middle->setDepth(toFixed(30));
    EXPECT_EQ(nodeOrder(stage), (std::vector<Node*>{near, middle, far}));
    // A node that is already in its place is left there, and the call reports this with false.
    EXPECT_FALSE(stage.reorderNode(middle));
}

TEST(NodeList, DepthCrossingZeroRedrawsEvenWithoutReSorting) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    auto* node = new BoxNode(&stage, at(5, 5, 3), 4, 4, 1);
    // Raw units, starting from 768: going to -1 hides the node and redraws, -1 to 0 stays hidden
    // and redraws nothing, and 0 to 2 shows it again. With one node in the list there is never
    // anything to re-sort.
    for (Fixed depth : {-1, 0, 2}) {
        stage.dirty.clear();
        const bool wasDrawn = node->depth > 0;
        node->setDepth(depth);
        const bool redrawn = !stage.dirtyAreas().empty();
        EXPECT_EQ(redrawn, wasDrawn != (depth > 0)) << "depth " << depth;
    }
}

TEST(NodeList, PerspectiveNodeRefreshesOnEveryDepthChange) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    auto* node = new BoxNode(&stage, at(5, 5, 10), 4, 4, 1);
    // The flag is set by hand, so the redraw comes from the flag alone: the box keeps its size and
    // has no neighbour to pass.
    node->nodeFlags |= Node::Perspective;
    stage.dirty.clear();
    node->setDepth(toFixed(11));
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{5, 5, 9, 9}}));
}

TEST(NodeMove, FractionsAccumulateUntilAWholePixelChanges) {
    MemoryStage stage(64, 64, DirtyMode::MergeSplit);
    auto* node = new BoxNode(&stage, NodePosition{0, 0, toFixed(1)}, 4, 4, 1);
    stage.dirty.clear();
    node->moveBy(128, 0, 0);
    EXPECT_TRUE(stage.dirtyAreas().empty());
    // The half pixel is stored although nothing was redrawn. If it were dropped, the second half
    // could not add up to 256 and move the node.
    EXPECT_EQ(node->x, 128);
    node->moveBy(128, 0, 0);
    // Old (0..4) and new (1..5) rectangles, joined into one disjoint cover.
    EXPECT_EQ(stage.dirtyAreas(), (std::vector<Rect>{Rect{0, 0, 5, 4}}));
    EXPECT_EQ(node->bounds, (Rect{1, 0, 5, 4}));
}

TEST(NodeMove, PositionsAreRelativeToTheStageOrigin) {
    // The last two arguments are the stage's origin, so (110, 60) appears at (110 - 100, 60 - 50)
    // = (10, 10).
    MemoryStage stage(64, 64, DirtyMode::MergeUnion, 0, toFixed(100), toFixed(50));
    auto* node = new BoxNode(&stage, at(110, 60, 1), 4, 4, 1);
    EXPECT_EQ(node->bounds, (Rect{10, 10, 14, 14}));
    node->moveTo(at(120, 55, 2));
    EXPECT_EQ(node->bounds, (Rect{20, 5, 24, 9}));
    EXPECT_EQ(node->depth, toFixed(2));
    node->setX(toFixed(101));
    node->setY(toFixed(51));
    EXPECT_EQ(node->bounds, (Rect{1, 1, 5, 5}));
}

// The step is velocity * elapsed / 256, rounded down, so -1 moves one unit even when elapsed is 1.
// The remainder is not carried over: ticks of 1, 100 and 255 add up to more than a second and
// still leave the +1 node where it was.
TEST(NodeMove, VelocityRoundsTowardsMinusInfinity) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    auto* down = new BoxNode(&stage, at(10, 10, 1), 4, 4, 1);
    auto* up = new BoxNode(&stage, at(10, 10, 1), 4, 4, 1);
    down->setVelocity(-1, 0, 0);
    up->setVelocity(1, 0, 0);
    for (int32_t elapsed : {1, 100, 255, 256}) {
        const Fixed downBefore = down->x;
        const Fixed upBefore = up->x;
        down->tick(elapsed);
        up->tick(elapsed);
        EXPECT_EQ(down->x - downBefore, -1) << "elapsed " << elapsed;
        // A full second of +1 per second is the first to cover one unit.
        EXPECT_EQ(up->x - upBefore, elapsed == 256 ? 1 : 0) << "elapsed " << elapsed;
    }
    down->stop();
    // A stopped node ignores the tick, so x still shows the four single steps of the loop.
    down->tick(256);
    EXPECT_EQ(down->x, toFixed(10) - 4);
    down->resume();
    // resume() picks up the velocity set before stop(): -1 * 512 / 256 = -2, which takes the total
    // from -4 to -6.
    down->tick(512);
    EXPECT_EQ(down->x, toFixed(10) - 6);
}

TEST(NodeMove, ShiftMovesAgainstTheScrollWithoutInvalidating) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    auto* node = new BoxNode(&stage, at(10, 10, 1), 4, 4, 1);
    stage.dirty.clear();
    // The offsets are subtracted, giving 10 - 3 = 7 and 10 + 2 = 12. Unlike moveBy, this leaves
    // the dirty list as it was, so a caller that needs a redraw must ask for it.
    node->shift(toFixed(3), toFixed(-2));
    EXPECT_EQ(node->bounds, (Rect{7, 12, 11, 16}));
    EXPECT_TRUE(stage.dirtyAreas().empty());
}

// Moves itself to a fixed depth on its first tick.
class JumpingNode : public BoxNode {
public:
    JumpingNode(Stage* stage, NodePosition position, Fixed jumpTo)
        : BoxNode(stage, position, 2, 2, 1), jumpTo(jumpTo) {}
    void tick(int32_t elapsed) override {
        // The base tick comes first because it raises tickCount. The test for 1 below then holds
        // on the first tick only, and later ticks leave the depth alone.
        BoxNode::tick(elapsed);
        if (tickCount == 1) setDepth(jumpTo);
    }
    // A raw fixed-point depth, passed to setDepth unchanged.
    Fixed jumpTo;
};

// Re-sorting changes the links the pass is following. After the first node jumps from 1 to 35 its
// next is the node at 40, so reading next only then would skip three nodes, while a forward walk
// that kept its place would meet it again at 35. The jump from 40 to 15 sets the same trap for a
// backward walk.
TEST(StageTick, NodesResortedDuringThePassAreTickedOnce) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    std::vector<BoxNode*> nodes;
    nodes.push_back(new JumpingNode(&stage, at(0, 0, 1), toFixed(35)));  // jumps behind the rest
    nodes.push_back(new BoxNode(&stage, at(0, 0, 10), 2, 2, 1));
    nodes.push_back(new JumpingNode(&stage, at(0, 0, 20), toFixed(0)));  // jumps in front
    nodes.push_back(new BoxNode(&stage, at(0, 0, 30), 2, 2, 1));
    nodes.push_back(new JumpingNode(&stage, at(0, 0, 40), toFixed(15)));  // jumps into the middle
    stage.tick();
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->tickCount, 1) << "node " << i;
    // By now nobody jumps. A second full pass shows that whatever kept a node from being ticked
    // twice does not block it in the next pass.
    stage.tick();
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->tickCount, 2) << "node " << i;
}

TEST(StageTick, PendingNodesAreNotTickedAndGoAfterThePass) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion, 7);
    auto* stays = new BoxNode(&stage, at(0, 0, 2), 4, 4, 1);
    auto* goes = new BoxNode(&stage, at(20, 20, 1), 4, 4, 2);
    stage.tick();
    // The node must have been drawn first, or the background found there at the end would prove
    // nothing.
    ASSERT_EQ(stage.surface.at(21, 21), 2);
    goes->nodeFlags |= Node::PendingDelete;
    stage.presented.clear();
    // This tick destroys the node and repaints its area, so goes must not be used afterwards. That
    // is why the checks look at the list, the presented area and the surface instead.
    stage.tick();
    EXPECT_EQ(stays->tickCount, 2);
    EXPECT_EQ(nodeOrder(stage), (std::vector<Node*>{stays}));
    EXPECT_EQ(stage.presented, (std::vector<Rect>{Rect{20, 20, 24, 24}}));
    EXPECT_EQ(stage.surface.at(21, 21), 7) << "what was behind the deleted node shows again";
}

// Counts its destruction, to see the stage destroy what it owns.
class CountedNode : public BoxNode {
public:
    CountedNode(Stage* stage, NodePosition position, int* destroyed)
        : BoxNode(stage, position, 2, 2, 1), destroyed(destroyed) {}
    // The counter is reached through a pointer and written during destruction, so it has to
    // outlive the node. The test declares it outside the block that holds the stage.
    ~CountedNode() override { ++*destroyed; }
    int* destroyed;
};

TEST(StageLifetime, DestroyingTheStageDestroysItsNodesAndReleasesFocus) {
    int destroyed = 0;
    {
        MemoryStage stage(64, 64, DirtyMode::MergeUnion);
        // Holds only while no other stage is alive, so tests must not leave one behind.
        EXPECT_EQ(firstStage(), &stage);
        for (int depth = 1; depth <= 3; ++depth) new CountedNode(&stage, at(0, 0, depth), &destroyed);
        setFocusNode(stage.lastNode);
        EXPECT_EQ(focusStage(), &stage);
    }
    EXPECT_EQ(destroyed, 3);
    // The focus is global and outlives the stage, so it would point at a destroyed node if the
    // stage did not clear it.
    EXPECT_EQ(focusNode(), nullptr);
    EXPECT_EQ(focusStage(), nullptr);
    EXPECT_EQ(firstStage(), nullptr);
}

TEST(StageLifetime, GlobalListHoldsTheNewestStageFirst) {
    auto first = std::make_unique<MemoryStage>(8, 8, DirtyMode::MergeUnion);
    auto second = std::make_unique<MemoryStage>(8, 8, DirtyMode::MergeUnion);
    auto third = std::make_unique<MemoryStage>(8, 8, DirtyMode::MergeUnion);
    EXPECT_EQ(firstStage(), third.get());
    EXPECT_EQ(third->next, second.get());
    EXPECT_EQ(second->next, first.get());
    // The middle stage goes first, then the head, so both ways of unlinking are covered. The
    // unique_ptrs make it possible to choose this order.
    second.reset();
    EXPECT_EQ(third->next, first.get());
    EXPECT_EQ(first->prev, third.get());
    third.reset();
    EXPECT_EQ(firstStage(), first.get());
    EXPECT_EQ(first->prev, nullptr);
}

}  // namespace
}  // namespace scenetest

namespace scenetest {
namespace {

// The list order kept by walking from the nearest node, as the reference for
// the stage's own insertion: past every node of a smaller depth, then in
// before the first of an equal or greater one.
void walkInsert(std::vector<Node*>& order, Node* node) {
    // Stopping at the first depth that is not smaller puts a node ahead of its equals: into depths
    // 3, 5, 5 a new 5 goes in at index 1. A node being moved must be erased beforehand, or it
    // would be listed twice.
    size_t i = 0;
    while (i < order.size() && order[i]->depth < node->depth) ++i;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(i), node);
}

TEST(NodeList, RandomInsertionsDepthChangesAndRemovalsKeepTheWalkingOrder) {
    MemoryStage stage(64, 64, DirtyMode::MergeUnion);
    std::vector<Node*> expected;
    std::mt19937 random(5);
    // Both limits are included, so index picks use size - 1, and a pick from an empty list has to
    // be avoided.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int step = 0; step < 3000; ++step) {
        // An empty list forces an insertion. Otherwise 0 and 1 insert, 2 to 4 change a depth and 5
        // removes, so insertions outnumber removals about two to one and the list tends to grow.
        const int what = expected.empty() ? 0 : pick(0, 5);
        if (what <= 1) {
            // Few distinct depths, so that ties are common.
            auto* node = new BoxNode(&stage, at(pick(0, 60), pick(0, 60), pick(-2, 9)), 4, 4, 1);
            walkInsert(expected, node);
        } else if (what <= 4) {
            const auto index = static_cast<std::ptrdiff_t>(pick(0, static_cast<int>(expected.size()) - 1));
            Node* node = expected[static_cast<size_t>(index)];
            // About one time in four up to 200 raw units are added or taken away. That is less
            // than a whole depth of 256, so such nodes land between the common values.
            const Fixed depth = toFixed(pick(-2, 9)) + (pick(0, 3) == 0 ? pick(-200, 200) : 0);
            // A depth that stays the same moves nothing.
            const bool changed = depth != node->depth;
            node->setDepth(depth);
            const size_t i = static_cast<size_t>(index);
            // The depths are read from the nodes themselves, so they already show the new value. A
            // node that still fits between its neighbours keeps its place, as in the stage.
            const bool outOfPlace = changed && ((i > 0 && expected[i - 1]->depth >= node->depth) ||
                                                (i + 1 < expected.size() && expected[i + 1]->depth < node->depth));
            if (outOfPlace) {
                expected.erase(expected.begin() + index);
                walkInsert(expected, node);
            }
        } else {
            const auto index = static_cast<std::ptrdiff_t>(pick(0, static_cast<int>(expected.size()) - 1));
            // The pointer is read from the model, so the node is deleted before its slot is
            // erased.
            delete expected[static_cast<size_t>(index)];
            expected.erase(expected.begin() + index);
        }
        // Comparing after every step stops at the first operation that goes wrong, before later
        // ones can hide it.
        ASSERT_EQ(nodeOrder(stage), expected) << "step " << step;
    }
}

}  // namespace
}  // namespace scenetest
