// The dirty list: its pool, the union rule and the split rule.
#include "graphics/scene/dirty_list.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {
namespace {

// Follows the next links from first, so the result runs front to back. A plain add puts its entry
// at the front, which makes the newest entry come first and makes order part of what the tests
// compare.
std::vector<Rect> entries(const DirtyList& list) {
    std::vector<Rect> out;
    for (const DirtyRect* e = list.first; e != nullptr; e = e->next) out.push_back(e->area);
    return out;
}

// Writes every edge with separators, so two lists give the same text only if they hold the same
// areas in the same order. That lets a test compare the text and still show coordinates when it
// fails.
std::string describe(const std::vector<Rect>& rects) {
    std::ostringstream text;
    for (const Rect& r : rects) text << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return text.str();
}

enum class Rule { Union, Split };

void addBy(Rule rule, DirtyList& list, const Rect& area) {
    if (rule == Rule::Union) {
        list.addUnion(area);
    } else {
        list.addSplit(area);
    }
}

struct MergeCase {
    const char* name;
    Rule rule;
    // Added one at a time in this order; each area meets only what the earlier ones left in the
    // list.
    std::vector<Rect> added;
    std::vector<Rect> expected;  // first to last
};

// In "split: overlap", (5,5,15,15) loses the corner covered by (0,0,10,10) and leaves (10,5,15,10)
// and (5,10,15,15); the second piece goes in last and so stands first. In "split: three pieces cut
// the entry", cutting the new area would leave three pieces, so it stays whole and the older entry
// shrinks to (3,0,6,3). In "split: one piece", the remainder (0,10,10,15) shares its left and
// right edges with the entry and joins it.
TEST(DirtyList, MergeRulesGiveTheExpectedEntriesInOrder) {
    const MergeCase cases[] = {
        {"union: equal area", Rule::Union, {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"split: equal area", Rule::Split, {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"union: overlap", Rule::Union, {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"union: touching areas stay apart",
         Rule::Union,
         {{0, 0, 10, 10}, {10, 0, 20, 10}},
         {{10, 0, 20, 10}, {0, 0, 10, 10}}},
        {"union: cross", Rule::Union, {{3, 0, 6, 6}, {0, 3, 10, 10}}, {{0, 0, 10, 10}}},
        {"union: inside an entry", Rule::Union, {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        // The box of the last area and (20,0,30,30) reaches (0,20,4,24), passed earlier in the walk.
        {"union: grown area restarts the walk",
         Rule::Union,
         {{20, 0, 30, 30}, {0, 20, 4, 24}, {2, 5, 25, 8}},
         {{0, 0, 30, 30}}},
        {"split: overlap",
         Rule::Split,
         {{0, 0, 10, 10}, {5, 5, 15, 15}},
         {{5, 10, 15, 15}, {10, 5, 15, 10}, {0, 0, 10, 10}}},
        {"split: horizontal join", Rule::Split, {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"split: vertical join", Rule::Split, {{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},
        {"split: joins both ways", Rule::Split, {{0, 10, 10, 20}, {0, 0, 10, 10}}, {{0, 0, 10, 20}}},
        {"split: three pieces cut the entry",
         Rule::Split,
         {{3, 0, 6, 6}, {0, 3, 10, 10}},
         {{0, 3, 10, 10}, {3, 0, 6, 3}}},
        {"split: one piece", Rule::Split, {{0, 0, 10, 10}, {0, 5, 10, 15}}, {{0, 0, 10, 15}}},
        {"split: inside an entry", Rule::Split, {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"split: same edges but a gap is no join",
         Rule::Split,
         {{0, 0, 10, 10}, {0, 11, 10, 20}},
         {{0, 11, 10, 20}, {0, 0, 10, 10}}},
        {"union: contains several",
         Rule::Union,
         {{1, 1, 3, 3}, {5, 5, 8, 8}, {20, 20, 25, 25}, {0, 0, 10, 10}},
         {{0, 0, 10, 10}, {20, 20, 25, 25}}},
        {"split: contains several",
         Rule::Split,
         {{1, 1, 3, 3}, {5, 5, 8, 8}, {20, 20, 25, 25}, {0, 0, 10, 10}},
         {{0, 0, 10, 10}, {20, 20, 25, 25}}},
        {"union: empty area ignored", Rule::Union, {{0, 0, 10, 10}, {30, 30, 30, 40}}, {{0, 0, 10, 10}}},
        {"split: inverted area ignored", Rule::Split, {{0, 0, 10, 10}, {40, 40, 30, 50}}, {{0, 0, 10, 10}}},
    };
    for (const MergeCase& c : cases) {
        // A fresh list for each case, since entries left from the one before would merge with the
        // new areas.
        DirtyList list;
        for (const Rect& r : c.added) addBy(c.rule, list, r);
        EXPECT_EQ(describe(entries(list)), describe(c.expected)) << c.name;
    }
}

// Removes a middle entry, then the head, then the last one left, as each changes different links.
// The list reads c, b, a before the first removal.
TEST(DirtyList, LinksRunBothWays) {
    DirtyList list;
    DirtyRect* a = list.add(Rect{0, 0, 1, 1});
    DirtyRect* b = list.add(Rect{2, 0, 3, 1});
    DirtyRect* c = list.add(Rect{4, 0, 5, 1});
    // An ASSERT, because the lines below dereference these pointers.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(list.first, c);
    EXPECT_EQ(c->prev, nullptr);
    EXPECT_EQ(b->prev, c);
    EXPECT_EQ(a->prev, b);
    list.remove(b);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->prev, c);
    // Removing the head has to move first on and also clear the new head's prev.
    list.remove(c);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(a->prev, nullptr);
    list.remove(a);
    EXPECT_EQ(list.first, nullptr);
}

// The pool is shared between lists: what holder gives back must serve the other list. Forty
// entries are more than two blocks of sixteen, so the reuse spans several blocks.
TEST(DirtyList, ClearedEntriesAreReusedBeforeThePoolGrows) {
    DirtyList holder;
    std::vector<const DirtyRect*> released;
    for (int i = 0; i < 40; ++i) released.push_back(holder.add(Rect{0, 0, 1, 1}));
    // Counted while holder still has all its entries, so any growth needed for forty has already
    // happened.
    const int blocks = dirtyPoolBlockCount();
    holder.clear();
    EXPECT_EQ(holder.first, nullptr);

    DirtyList list;
    for (int i = 0; i < 40; ++i) ASSERT_NE(list.add(Rect{0, 0, 1, 1}), nullptr);
    EXPECT_EQ(dirtyPoolBlockCount(), blocks) << "no block may be allocated while cleared entries wait";
    const std::vector<const DirtyRect*> reused = [&] {
        std::vector<const DirtyRect*> out;
        for (const DirtyRect* e = list.first; e != nullptr; e = e->next) out.push_back(e);
        return out;
    }();
    // Both lists have forty entries, so finding each released one means the new list consists of
    // exactly those. Spare entries left in the pool by other tests must therefore not be handed
    // out ahead of them.
    for (const DirtyRect* e : released) {
        EXPECT_NE(std::find(reused.begin(), reused.end(), e), reused.end()) << "entry " << e << " not reused";
    }
}

TEST(DirtyList, PoolGrowsSixteenEntriesAtATime) {
    DirtyList list;
    // Drain whatever other tests left in the pool, then count the blocks.
    while (true) {
        // The list keeps every entry it takes, so the pool runs dry and the loop ends. The add
        // that raises the count has used one entry of the new block, leaving fifteen: the next
        // fifteen adds fit and the sixteenth needs another block.
        const int before = dirtyPoolBlockCount();
        list.add(Rect{0, 0, 1, 1});
        if (dirtyPoolBlockCount() != before) break;
    }
    const int start = dirtyPoolBlockCount();
    for (int i = 0; i < 15; ++i) list.add(Rect{0, 0, 1, 1});
    EXPECT_EQ(dirtyPoolBlockCount(), start);
    list.add(Rect{0, 0, 1, 1});
    EXPECT_EQ(dirtyPoolBlockCount(), start + 1);
}

// Random areas on a small grid, so they overlap and touch often.
class CoverageGrid {
public:
    static constexpr int size = 48;
    // Right and bottom are exclusive, and an empty area paints nothing. There is no bounds check,
    // so areas must lie within 0 to size.
    void paint(const Rect& r, int value) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) cells_[y * size + x] += value;
    }
    int at(int x, int y) const { return cells_[y * size + x]; }
    void reset() { cells_.assign(size * size, 0); }

private:
    std::vector<int> cells_ = std::vector<int>(size * size, 0);
};

Rect randomArea(std::mt19937& random) {
    // The range includes 48 because a right or bottom edge may lie just past the last cell.
    std::uniform_int_distribution<int> coordinate(0, CoverageGrid::size);
    int x0 = coordinate(random), x1 = coordinate(random), y0 = coordinate(random), y1 = coordinate(random);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Small areas most of the time, like sprites; now and then a wide one.
    if (random() % 4 != 0) {
        // Cut off at the grid's edge: x0 = 45 with a width of 8 gives 48, not 53. With x0 = 48 the
        // area comes out empty, so the rules also get areas they must ignore.
        x1 = std::min(x0 + 1 + static_cast<int>(random() % 12), CoverageGrid::size);
        y1 = std::min(y0 + 1 + static_cast<int>(random() % 12), CoverageGrid::size);
    }
    return Rect{static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
}

// Counts how often each pixel was added and how many entries cover it, then compares the two
// grids. It returns void because the ASSERT macros leave the function on failure.
void checkRandomFill(Rule rule) {
    // A fixed seed repeats the same areas on each run, so the round named in a failure can be
    // found again.
    std::mt19937 random(20240611);
    CoverageGrid added, covered;
    DirtyList list;
    int areas = 0;
    for (int round = 0; round < 300; ++round) {
        added.reset();
        covered.reset();
        list.clear();
        const int count = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i, ++areas) {
            const Rect r = randomArea(random);
            added.paint(r, 1);
            addBy(rule, list, r);
        }
        for (const DirtyRect* e = list.first; e != nullptr; e = e->next) {
            // Checked separately because an empty entry paints no cell and the grids would not
            // show it.
            ASSERT_FALSE(isEmpty(e->area)) << "round " << round;
            covered.paint(e->area, 1);
        }
        for (int y = 0; y < CoverageGrid::size; ++y) {
            for (int x = 0; x < CoverageGrid::size; ++x) {
                // A count of two would mean that two entries share a pixel.
                ASSERT_LE(covered.at(x, y), 1)
                    << "entries overlap at " << x << "," << y << ", round " << round << ": " << describe(entries(list));
                if (added.at(x, y) > 0) {
                    ASSERT_EQ(covered.at(x, y), 1) << "added pixel " << x << "," << y << " lost, round " << round;
                } else if (rule == Rule::Split) {
                    // Only the split rule is held to this. The union rule stores bounding boxes:
                    // (0,0,10,10) and (5,5,15,15) become (0,0,15,15), which covers (12,2) though
                    // neither area did.
                    ASSERT_EQ(covered.at(x, y), 0) << "pixel " << x << "," << y << " never added, round " << round;
                }
            }
        }
    }
    // Guards against a run that tests too little: 300 rounds of 1 to 30 areas average about 4650.
    EXPECT_GT(areas, 4000);
}

TEST(DirtyList, SplitRuleKeepsEntriesDisjointAndCoversExactlyTheUnion) { checkRandomFill(Rule::Split); }

TEST(DirtyList, UnionRuleCoversEveryAddedPixelWithDisjointEntries) { checkRandomFill(Rule::Union); }

}  // namespace
}  // namespace graphics
