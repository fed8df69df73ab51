// A spatial index of rectangles, so that the scene finds what lies near an area
// without walking everything it holds. The plane is cut into square cells that
// wrap around a fixed grid of buckets; an item is filed in the bucket of every
// cell its rectangle covers, and items too large for that (or empty) go to one
// bucket that every search looks at. A bucket is a small array read straight
// through; arrays only grow, so steady frames allocate nothing.
//
// Item must have a member `Rect gridArea`, which the grid alone uses: the
// rectangle the item is filed under.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "graphics/core/rect.h"

namespace graphics {

template <typename Item>
class CellGrid {
public:
    CellGrid() = default;
    ~CellGrid() {
        for (Bucket& b : buckets) delete[] b.slots;
    }
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;

    // Files the item under area, with an order number that searches hand back;
    // false, with nothing filed, when memory for it cannot be had.
    bool insert(Item* item, const Rect& area, uint64_t order = 0) {
        item->gridArea = area;
        const Span span = spanOf(area);
        if (span.large) return reserve(buckets[largeBucket]) && (add(buckets[largeBucket], item, area, order), true);
        for (int cy = span.top; cy <= span.bottom; ++cy) {
            for (int cx = span.left; cx <= span.right; ++cx) {
                if (!reserve(buckets[bucketOf(cx, cy)])) return false;
            }
        }
        for (int cy = span.top; cy <= span.bottom; ++cy) {
            for (int cx = span.left; cx <= span.right; ++cx) add(buckets[bucketOf(cx, cy)], item, area, order);
        }
        return true;
    }

    // Takes the item out of every bucket it is filed in.
    void erase(Item* item) {
        const Span span = spanOf(item->gridArea);
        if (span.large) {
            take(buckets[largeBucket], item);
            return;
        }
        for (int cy = span.top; cy <= span.bottom; ++cy) {
            for (int cx = span.left; cx <= span.right; ++cx) take(buckets[bucketOf(cx, cy)], item);
        }
    }

    // Whether a search of the closed pixel rectangle from (left, top) to
    // (right, bottom) stays small enough to beat walking every item.
    static bool searchable(int left, int top, int right, int bottom) {
        const int columns = (right >> cellShift) - (left >> cellShift) + 1;
        const int rows = (bottom >> cellShift) - (top >> cellShift) + 1;
        return columns * rows <= mostCellsPerSearch;
    }

    // Calls visit (item, area, order it was filed under) for every item that
    // may have a pixel in the closed pixel rectangle from (left, top) to
    // (right, bottom), each corner included; an item can be visited more than
    // once. The rectangle must be searchable.
    template <typename Visit>
    void forEachNear(int left, int top, int right, int bottom, Visit&& visit) const {
        visitAll(buckets[largeBucket], visit);
        for (int cy = top >> cellShift; cy <= bottom >> cellShift; ++cy) {
            for (int cx = left >> cellShift; cx <= right >> cellShift; ++cx) visitAll(buckets[bucketOf(cx, cy)], visit);
        }
    }

    // The same for the items whose area passes wanted (area), visiting each
    // whose cells meet the searched cells exactly once: in the first searched
    // cell it is filed in.
    template <typename Wanted, typename Visit>
    void forEachNearOnce(int left, int top, int right, int bottom, Wanted&& wanted, Visit&& visit) const {
        const Bucket& large = buckets[largeBucket];
        for (const Slot* s = large.slots; s != large.slots + large.count; ++s) {
            if (wanted(s->area)) visit(s->item, s->area, s->order);
        }
        const int firstColumn = left >> cellShift, firstRow = top >> cellShift;
        for (int cy = firstRow; cy <= bottom >> cellShift; ++cy) {
            for (int cx = firstColumn; cx <= right >> cellShift; ++cx) {
                const Bucket& b = buckets[bucketOf(cx, cy)];
                for (const Slot* s = b.slots; s != b.slots + b.count; ++s) {
                    // One branch a slot, taken for few of them: the tests are
                    // cheap, a mispredicted branch on each is not.
                    const bool want = wanted(s->area);
                    const int column = std::max(s->area.left >> cellShift, firstColumn);
                    const int row = std::max(s->area.top >> cellShift, firstRow);
                    if (want & (column == cx) & (row == cy)) visit(s->item, s->area, s->order);
                }
            }
        }
    }

private:
    static constexpr int cellShift = 5;  // 32-pixel cells
    static constexpr int gridBits = 6;   // 64 by 64 buckets
    static constexpr int gridSize = 1 << gridBits;
    static constexpr int gridMask = gridSize - 1;
    static constexpr int largeBucket = gridSize * gridSize;
    // An item that covers more cells than this goes to the large bucket.
    static constexpr int mostCellsPerItem = 64;
    // Also below the grid's width, so that a search meets no bucket twice.
    static constexpr int mostCellsPerSearch = 64;

    struct Slot {
        Rect area;
        uint64_t order;
        Item* item;
    };
    struct Bucket {
        Slot* slots = nullptr;
        int count = 0;
        int capacity = 0;
    };
    struct Span {
        int left, top, right, bottom;
        bool large;
    };

    static int bucketOf(int cx, int cy) { return (cy & gridMask) * gridSize + (cx & gridMask); }

    static Span spanOf(const Rect& area) {
        Span s{area.left >> cellShift, area.top >> cellShift, (area.right - 1) >> cellShift,
               (area.bottom - 1) >> cellShift, false};
        const int columns = s.right - s.left + 1, rows = s.bottom - s.top + 1;
        // An empty area has no cell of its own but can still meet another under
        // the plain overlap test, so it is looked at by every search.
        s.large = columns <= 0 || rows <= 0 || columns * rows > mostCellsPerItem;
        return s;
    }

    // Room for one more slot.
    static bool reserve(Bucket& b) {
        if (b.count < b.capacity) return true;
        const int capacity = b.capacity == 0 ? 8 : b.capacity * 2;
        Slot* slots = new (std::nothrow) Slot[capacity];
        if (slots == nullptr) return false;
        if (b.count > 0) std::memcpy(static_cast<void*>(slots), b.slots, sizeof(Slot) * b.count);
        delete[] b.slots;
        b.slots = slots;
        b.capacity = capacity;
        return true;
    }

    static void add(Bucket& b, Item* item, const Rect& area, uint64_t order) {
        b.slots[b.count++] = Slot{area, order, item};
    }

    static void take(Bucket& b, Item* item) {
        for (int i = 0; i < b.count; ++i) {
            if (b.slots[i].item == item) {
                b.slots[i] = b.slots[--b.count];
                return;
            }
        }
    }

    template <typename Visit>
    static void visitAll(const Bucket& b, Visit& visit) {
        for (const Slot* s = b.slots; s != b.slots + b.count; ++s) visit(s->item, s->area, s->order);
    }

    Bucket buckets[largeBucket + 1];
};

}  // namespace graphics
