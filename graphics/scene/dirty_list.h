// The list of canvas areas waiting to be redrawn, with its two merge rules. Entries
// come from one process-wide pool that grows 16 at a time and never shrinks, so a
// program in steady state records areas without allocating.
#pragma once

#include <cstdint>

#include "graphics/core/rect.h"

namespace graphics {

template <typename Item>
class CellGrid;

// One recorded area, linked into a DirtyList.
struct DirtyRect {
    Rect area;
    DirtyRect* prev = nullptr;
    DirtyRect* next = nullptr;
    // When the entry joined its list: entries nearer the front have larger stamps.
    uint64_t stamp = 0;
    Rect gridArea;  // kept by the list's spatial index
};

class DirtyList {
public:
    // Most recently added first; walk through next.
    DirtyRect* first = nullptr;

    DirtyList() = default;
    ~DirtyList();
    DirtyList(const DirtyList&) = delete;
    DirtyList& operator=(const DirtyList&) = delete;

    // Gives every entry back to the pool at once.
    void clear();
    // Links a new entry holding area in at the front; null (and the list unchanged)
    // when the pool is empty and cannot grow.
    DirtyRect* add(const Rect& area);
    // Unlinks entry, which must belong to this list, and gives it back to the pool.
    void remove(DirtyRect* entry);
    // Overlapping areas are replaced by their bounding rectangle; an area inside
    // an entry adds nothing. Empty areas are ignored.
    void addUnion(const Rect& area);
    // Entries stay disjoint and cover exactly the union of the areas added since
    // the last clear; areas that continue each other exactly are joined. Empty
    // areas are ignored.
    void addSplit(const Rect& area);

private:
    // The first entry in list order for which meets(r, entry area) holds. Both
    // rules act on that entry; searching the index near r finds it without
    // walking the entries that cannot meet r.
    template <typename Meets>
    DirtyRect* firstMeeting(const Rect& r, Meets meets);
    // The same for the split rule, whose area mostly shrinks from one step to
    // the next: the entries near the area are looked up once and kept until
    // it grows (see addSplit).
    struct NearEntries;
    DirtyRect* firstMeetingSplit(const Rect& r, const NearEntries*& near, NearEntries& own);
    // addSplit, for an area inside the one that near (if any) was looked up for.
    void addSplitWithin(const Rect& area, const NearEntries* near);
    // Made on the first merge; none while memory for it is lacking.
    bool indexReady();
    void forgetAll();

    CellGrid<DirtyRect>* index = nullptr;
    bool indexFailed = false;
    uint64_t nextStamp = 0;
};

// Blocks of entries the pool has taken from the heap so far.
int dirtyPoolBlockCount();

}  // namespace graphics
