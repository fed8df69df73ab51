// The indexed merge rules against a plain copy of the straightforward walk they
// replace: the same random areas go into both, and after every step both lists
// must hold the same entries in the same order.
#include <algorithm>
#include <cstdint>
#include <list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/scene/dirty_list.h"

namespace graphics {
namespace {

// The merge rules as a walk from the front of the list that starts again at the
// front after every change of the area, kept here as the reference.
class WalkingList {
public:
    std::list<Rect> entries;  // front first

    void add(const Rect& area) { entries.push_front(area); }

    void addUnion(const Rect& area) {
        if (isEmpty(area)) return;
        Rect r = area;
        auto e = entries.begin();
        while (e != entries.end()) {
            if (!overlaps(r, *e)) {
                ++e;
            } else if (contains(*e, r)) {
                return;
            } else if (contains(r, *e)) {
                e = entries.erase(e);
            } else {
                r = unite(r, *e);
                entries.erase(e);
                e = entries.begin();
            }
        }
        add(r);
    }

    void addSplit(const Rect& area) {
        if (isEmpty(area)) return;
        Rect r = area;
        auto e = entries.begin();
        while (e != entries.end()) {
            if (overlaps(r, *e)) {
                if (contains(*e, r)) return;
                if (contains(r, *e)) {
                    e = entries.erase(e);
                    continue;
                }
                Rect pieces[4];
                const int count = subtract(r, *e, pieces);
                if (count == 1) {
                    r = pieces[0];
                } else if (count == 2) {
                    addSplit(pieces[0]);
                    r = pieces[1];
                } else {
                    Rect rest[4];
                    subtract(*e, r, rest);
                    entries.erase(e);
                    addSplit(rest[0]);
                }
                e = entries.begin();
            } else if (r.left == e->left && r.right == e->right && (r.top == e->bottom || r.bottom == e->top)) {
                r = Rect{r.left, std::min(r.top, e->top), r.right, std::max(r.bottom, e->bottom)};
                entries.erase(e);
                e = entries.begin();
            } else if (r.top == e->top && r.bottom == e->bottom && (r.left == e->right || r.right == e->left)) {
                r = Rect{std::min(r.left, e->left), r.top, std::max(r.right, e->right), r.bottom};
                entries.erase(e);
                e = entries.begin();
            } else {
                ++e;
            }
        }
        add(r);
    }
};

std::string describe(const std::vector<Rect>& rects) {
    std::ostringstream text;
    for (const Rect& r : rects) text << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return text.str();
}

std::vector<Rect> entriesOf(const DirtyList& list) {
    std::vector<Rect> out;
    for (const DirtyRect* e = list.first; e != nullptr; e = e->next) out.push_back(e->area);
    return out;
}

// Areas of one kind of workload, drawn from a seeded generator.
class AreaSource {
public:
    enum class Kind {
        Sprites,    // small areas on a grid of 4, so that many of them continue each other
        Mixed,      // any size, some of them far larger than the canvas
        Scattered,  // across the whole 16-bit range, negative corners included
    };
    AreaSource(Kind kind, uint32_t seed) : kind(kind), random(seed) {}

    Rect next() {
        switch (kind) {
            case Kind::Sprites: {
                const int x = pick(0, 150) * 4, y = pick(0, 110) * 4;
                return Rect{short16(x), short16(y), short16(x + pick(1, 12) * 4), short16(y + pick(1, 12) * 4)};
            }
            case Kind::Mixed: {
                const int x = pick(-40, 700), y = pick(-40, 520);
                const int big = pick(0, 20) == 0 ? 2500 : 90;
                return Rect{short16(x), short16(y), short16(x + pick(1, big)), short16(y + pick(1, big))};
            }
            case Kind::Scattered:
            default: {
                const int x = pick(-32768, 32000), y = pick(-32768, 32000);
                const int w = pick(1, pick(0, 3) == 0 ? 767 : 200), h = pick(1, 200);
                return Rect{short16(x), short16(y), short16(x + w), short16(y + h)};
            }
        }
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

private:
    static int16_t short16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
    Kind kind;
    std::mt19937 random;
};

struct EquivalenceCase {
    const char* name;
    AreaSource::Kind kind;
    int areasPerFrame;
    int frames;
};

TEST(DirtyListEquivalence, IndexedRulesGiveTheWalkingRulesEntriesInOrder) {
    const EquivalenceCase cases[] = {
        {"sprites, short frames", AreaSource::Kind::Sprites, 30, 40},
        {"sprites, crowded frames", AreaSource::Kind::Sprites, 600, 4},
        {"mixed sizes", AreaSource::Kind::Mixed, 150, 10},
        {"scattered over the 16-bit range", AreaSource::Kind::Scattered, 200, 6},
    };
    uint32_t seed = 1;
    for (const EquivalenceCase& c : cases) {
        for (int rule = 0; rule < 2; ++rule) {
            SCOPED_TRACE(::testing::Message() << c.name << (rule == 0 ? ", union rule" : ", split rule"));
            AreaSource source(c.kind, seed++);
            DirtyList list;
            WalkingList reference;
            for (int frame = 0; frame < c.frames; ++frame) {
                for (int i = 0; i < c.areasPerFrame; ++i) {
                    const Rect area = source.next();
                    // Now and then an area goes in unmerged, as a caller of add may do.
                    const bool plain = source.pick(0, 50) == 0;
                    if (plain) {
                        list.add(area);
                        reference.add(area);
                    } else if (rule == 0) {
                        list.addUnion(area);
                        reference.addUnion(area);
                    } else {
                        list.addSplit(area);
                        reference.addSplit(area);
                    }
                    const std::vector<Rect> got = entriesOf(list);
                    const std::vector<Rect> expected(reference.entries.begin(), reference.entries.end());
                    ASSERT_EQ(got, expected) << "frame " << frame << ", area " << i << " " << describe({area})
                                             << (plain ? " (plain add)" : "") << "\n  got      " << describe(got)
                                             << "\n  expected " << describe(expected);
                }
                list.clear();
                reference.entries.clear();
            }
        }
    }
}

// Empty entries only come from plain adds, yet the overlap test can still find
// them inside an added area. The union rule treats them as the walk does; the
// split rule removes those inside the area and passes over the others, where
// the walk would cut the area by them and never end.
TEST(DirtyListEquivalence, EmptyEntriesNeitherHangNorCutTheSplitRule) {
    const Rect empties[] = {{5, 0, 5, 10}, {0, 7, 12, 7}, {3000, 3000, 2990, 2990}};
    const Rect area{0, 0, 10, 10};
    DirtyList split, merged;
    WalkingList reference;
    for (const Rect& e : empties) {
        split.add(e);
        merged.add(e);
        reference.add(e);
    }
    merged.addUnion(area);
    reference.addUnion(area);
    EXPECT_EQ(entriesOf(merged), std::vector<Rect>(reference.entries.begin(), reference.entries.end()));
    split.addSplit(area);
    const std::vector<Rect> expected{{0, 0, 10, 10}, {3000, 3000, 2990, 2990}, {0, 7, 12, 7}};
    EXPECT_EQ(entriesOf(split), expected) << describe(entriesOf(split));
    // A zero-height entry across the whole area.
    DirtyList across;
    across.add(Rect{-5, 5, 15, 5});
    across.addSplit(area);
    EXPECT_EQ(entriesOf(across), (std::vector<Rect>{{0, 0, 10, 10}, {-5, 5, 15, 5}}));
}

}  // namespace
}  // namespace graphics
