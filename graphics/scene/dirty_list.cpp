// The dirty list, its entry pool and the union and split merge rules.
#include "graphics/scene/dirty_list.h"

#include <algorithm>
#include <new>

#include "graphics/scene/cell_grid.h"

namespace graphics {

namespace {

constexpr int entriesPerBlock = 16;

struct PoolBlock {
    DirtyRect entries[entriesPerBlock];
    PoolBlock* nextBlock = nullptr;
};

// Free entries, chained through next. Every block stays reachable from allBlocks,
// so memory the pool holds at exit is not a leak.
DirtyRect* freeEntries = nullptr;
PoolBlock* allBlocks = nullptr;
int blockCount = 0;

bool growPool() {
    PoolBlock* block = new (std::nothrow) PoolBlock;
    if (block == nullptr) return false;
    for (int i = 0; i + 1 < entriesPerBlock; ++i) block->entries[i].next = &block->entries[i + 1];
    block->entries[entriesPerBlock - 1].next = freeEntries;
    freeEntries = &block->entries[0];
    block->nextBlock = allBlocks;
    allBlocks = block;
    ++blockCount;
    return true;
}

void giveBack(DirtyRect* entry) {
    entry->prev = nullptr;
    entry->next = freeEntries;
    freeEntries = entry;
}

// The rules test many entries per area. Like the rectangle operations of
// rect.h, these tests stay inline and combine their comparisons without
// branches.

// Whether e has a pixel in r or along its border: what meeting r under either
// rule needs, and much cheaper to rule out first.
inline bool touching(const Rect& r, const Rect& e) {
    return (e.left <= r.right) & (e.right >= r.left) & (e.top <= r.bottom) & (e.bottom >= r.top);
}

// Whether the split rule acts on entry e for area r: e overlaps r, continues
// it, or is an empty entry inside it (see addSplit).
inline bool meetsSplit(const Rect& r, const Rect& e) {
    const bool empty = isEmpty(e);
    const bool inside = contains(r, e);
    const bool vertical = (r.left == e.left) & (r.right == e.right) & ((r.top == e.bottom) | (r.bottom == e.top));
    const bool horizontal = (r.top == e.top) & (r.bottom == e.bottom) & ((r.left == e.right) | (r.right == e.left));
    return (overlaps(r, e) & (!empty | inside)) | vertical | horizontal;
}

// False for most entries the split rule does not act on, at a fraction of the
// cost of meetsSplit: those that neither overlap r nor span its columns or rows
// exactly. Entries are disjoint, so r's neighbours along an edge are the
// common case.
inline bool mayMeetSplit(const Rect& r, const Rect& e) {
    const bool sameColumns = (r.left == e.left) & (r.right == e.right);
    const bool sameRows = (r.top == e.top) & (r.bottom == e.bottom);
    return overlaps(r, e) | sameColumns | sameRows;
}

bool continuesVertically(const Rect& r, const Rect& e) {
    return r.left == e.left && r.right == e.right && (r.top == e.bottom || r.bottom == e.top);
}

}  // namespace

int dirtyPoolBlockCount() { return blockCount; }

DirtyList::~DirtyList() {
    clear();
    delete index;
}

void DirtyList::clear() {
    if (first == nullptr) return;
    if (index) forgetAll();
    // A broken index gets another chance with the next list.
    indexFailed = false;
    nextStamp = 0;
    DirtyRect* last = first;
    while (last->next != nullptr) last = last->next;
    last->next = freeEntries;
    freeEntries = first;
    first = nullptr;
}

void DirtyList::forgetAll() {
    for (DirtyRect* e = first; e; e = e->next) index->erase(e);
}

bool DirtyList::indexReady() {
    if (indexFailed) return false;
    if (index == nullptr) {
        index = new (std::nothrow) CellGrid<DirtyRect>;
        if (index == nullptr) {
            indexFailed = true;
            return false;
        }
        for (DirtyRect* e = first; e; e = e->next) {
            if (!index->insert(e, e->area, e->stamp)) {
                indexFailed = true;
                break;
            }
        }
    }
    if (indexFailed) forgetAll();
    return !indexFailed;
}

template <typename Meets>
DirtyRect* DirtyList::firstMeeting(const Rect& r, Meets meets) {
    if (indexReady()) {
        // List order is stamp order, so the first entry that meets r is the
        // one with the largest stamp. Areas that only continue r share its
        // edge, hence the search one pixel beyond r on every side.
        if (CellGrid<DirtyRect>::searchable(r.left - 1, r.top - 1, r.right, r.bottom)) {
            DirtyRect* found = nullptr;
            uint64_t foundStamp = 0;
            index->forEachNear(
                r.left - 1, r.top - 1, r.right, r.bottom, [&](DirtyRect* e, const Rect& a, uint64_t stamp) {
                    // Most entries near r do not even touch it.
                    const bool touches =
                        (a.left <= r.right) & (a.right >= r.left) & (a.top <= r.bottom) & (a.bottom >= r.top);
                    if ((stamp > foundStamp) & touches && meets(r, a)) {
                        found = e;
                        foundStamp = stamp;
                    }
                });
            return found;
        }
    }
    for (DirtyRect* e = first; e; e = e->next) {
        if (meets(r, e->area)) return e;
    }
    return nullptr;
}

DirtyRect* DirtyList::add(const Rect& area) {
    if (freeEntries == nullptr && !growPool()) return nullptr;
    DirtyRect* entry = freeEntries;
    freeEntries = entry->next;
    entry->area = area;
    entry->prev = nullptr;
    entry->next = first;
    entry->stamp = ++nextStamp;
    if (first != nullptr) first->prev = entry;
    first = entry;
    if (index && !indexFailed && !index->insert(entry, area, entry->stamp)) {
        forgetAll();
        indexFailed = true;
    }
    return entry;
}

void DirtyList::remove(DirtyRect* entry) {
    if (entry->prev != nullptr) {
        entry->prev->next = entry->next;
    } else {
        first = entry->next;
    }
    if (entry->next != nullptr) entry->next->prev = entry->prev;
    if (index) index->erase(entry);
    entry->stamp = 0;
    giveBack(entry);
}

// Both rules below act, again and again, on the first entry of the list that
// meets the area as it stands; they stop when none is left. Removing an entry
// that lies inside the area changes neither the area nor the entries before
// it, so going on from its successor and starting again from the front come to
// the same entry.

void DirtyList::addUnion(const Rect& area) {
    if (isEmpty(area)) return;
    Rect r = area;
    while (DirtyRect* e = firstMeeting(r, [](const Rect& a, const Rect& b) { return overlaps(a, b); })) {
        if (contains(e->area, r)) return;
        // An entry inside r just goes; otherwise r grows to take it in.
        if (!contains(r, e->area)) r = unite(r, e->area);
        remove(e);
    }
    add(r);
}

// The entries that touched the split rule's area when it was last looked up,
// newest first, with their stamps then (a removed entry's stamp is 0, and a
// reused one's is new). An entry that meets a part of that area touches the
// area, so while the area only shrinks, the first entry that meets it is one
// of these or one added since, and those are the newest of the list.
struct DirtyList::NearEntries {
    static constexpr int most = 48;
    DirtyRect* entries[most];
    uint64_t stamps[most];
    Rect areas[most];  // an entry's area never changes while it is in the list
    int count = 0;
    uint64_t since = 0;  // the last stamp given before the look-up
};

DirtyRect* DirtyList::firstMeetingSplit(const Rect& r, const NearEntries*& nearest, NearEntries& own) {
    const auto meets = [](const Rect& a, const Rect& b) { return meetsSplit(a, b); };
    if (nearest == nullptr) {
        NearEntries& near = own;
        if (!indexReady() || !CellGrid<DirtyRect>::searchable(r.left - 1, r.top - 1, r.right, r.bottom)) {
            return firstMeeting(r, meets);
        }
        near.count = 0;
        bool overflow = false;
        const auto touches = [&r](const Rect& a) { return touching(r, a); };
        index->forEachNearOnce(r.left - 1, r.top - 1, r.right, r.bottom, touches,
                               [&](DirtyRect* e, const Rect& a, uint64_t stamp) {
                                   if (near.count == NearEntries::most) {
                                       overflow = true;
                                       return;
                                   }
                                   // Kept newest first: insertion into a short list.
                                   int i = near.count++;
                                   for (; i > 0 && near.stamps[i - 1] < stamp; --i) {
                                       near.entries[i] = near.entries[i - 1];
                                       near.stamps[i] = near.stamps[i - 1];
                                       near.areas[i] = near.areas[i - 1];
                                   }
                                   near.entries[i] = e;
                                   near.stamps[i] = stamp;
                                   near.areas[i] = a;
                               });
        if (overflow) return firstMeeting(r, meets);
        near.since = nextStamp;
        nearest = &near;
    }
    const NearEntries& near = *nearest;
    // Entries added since the look-up are the newest, so they come first.
    for (DirtyRect* e = first; e && e->stamp > near.since; e = e->next) {
        if (mayMeetSplit(r, e->area) && meetsSplit(r, e->area)) return e;
    }
    // Most of these are r's neighbours or no longer near r, which has shrunk
    // since: the copies of their areas rule them out without reaching the
    // entries themselves.
    for (int i = 0; i < near.count; ++i) {
        const Rect& a = near.areas[i];
        if (mayMeetSplit(r, a) && near.entries[i]->stamp == near.stamps[i] && meetsSplit(r, a)) return near.entries[i];
    }
    return nullptr;
}

void DirtyList::addSplit(const Rect& area) { addSplitWithin(area, nullptr); }

void DirtyList::addSplitWithin(const Rect& area, const NearEntries* near) {
    if (isEmpty(area)) return;
    Rect r = area;
    // An empty entry (only a plain add makes one) covers nothing: it goes when
    // it lies inside r and is passed over otherwise, since cutting r by it
    // would give r back in pieces that join up again, for ever.
    // Every step removes an entry, shrinks r or shrinks an entry, so the loop ends.
    NearEntries own;
    while (DirtyRect* e = firstMeetingSplit(r, near, own)) {
        if (overlaps(r, e->area)) {
            if (contains(e->area, r)) return;
            if (contains(r, e->area)) {
                remove(e);
                continue;
            }
            Rect pieces[4];
            const int count = subtract(r, e->area, pieces);
            if (count == 1) {
                r = pieces[0];
            } else if (count == 2) {
                // Both pieces lie inside r.
                addSplitWithin(pieces[0], near);
                r = pieces[1];
            } else {
                // r crosses e on three sides: cutting e down to the one piece
                // outside r keeps r whole and the list one entry shorter.
                Rect rest[4];
                subtract(e->area, r, rest);
                remove(e);
                addSplit(rest[0]);
            }
        } else if (continuesVertically(r, e->area)) {
            r = Rect{r.left, std::min(r.top, e->area.top), r.right, std::max(r.bottom, e->area.bottom)};
            remove(e);
            near = nullptr;  // r grew
        } else {
            // e continues r horizontally.
            r = Rect{std::min(r.left, e->area.left), r.top, std::max(r.right, e->area.right), r.bottom};
            remove(e);
            near = nullptr;
        }
    }
    add(r);
}

}  // namespace graphics
