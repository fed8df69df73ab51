// A spatial index of rectangles, so that the scene finds what lies near an area
// without walking everything it holds. The plane is cut into square cells that
// wrap around a fixed grid of buckets; an item is linked into the bucket of
// every cell its rectangle covers, and items too large for that (or empty) go to
// one bucket that every search looks at. Links come from a pool that grows in
// blocks and is kept for the life of the grid, so steady frames allocate nothing.
//
// Item must have a member `CellLink<Item>* cells`, which the grid alone uses.
#pragma once

#include <cstdint>
#include <new>

#include "graphics/core/rect.h"

namespace graphics {

template <typename Item>
struct CellLink {
    Item* item = nullptr;
    CellLink* prev = nullptr;  // within the bucket
    CellLink* next = nullptr;
    CellLink* nextOfItem = nullptr;  // the item's other links
    int bucket = 0;
};

template <typename Item>
class CellGrid {
public:
    CellGrid() = default;
    ~CellGrid() {
        while (blocks) {
            LinkBlock* next = blocks->nextBlock;
            delete blocks;
            blocks = next;
        }
    }
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;

    // Links the item under area; false, with nothing linked, when memory for
    // the links cannot be had.
    bool insert(Item* item, const Rect& area) {
        const int cellLeft = area.left >> cellShift, cellRight = (area.right - 1) >> cellShift;
        const int cellTop = area.top >> cellShift, cellBottom = (area.bottom - 1) >> cellShift;
        const int columns = cellRight - cellLeft + 1, rows = cellBottom - cellTop + 1;
        // An empty area has no cell of its own but can still meet another under
        // the plain overlap test, so it is looked at by every search.
        const bool large = columns <= 0 || rows <= 0 || columns * rows > mostCellsPerItem;
        item->cells = nullptr;
        if (!reserveLinks(large ? 1 : columns * rows)) return false;
        if (large) {
            link(item, largeBucket);
            return true;
        }
        for (int cy = cellTop; cy <= cellBottom; ++cy) {
            for (int cx = cellLeft; cx <= cellRight; ++cx) link(item, bucketOf(cx, cy));
        }
        return true;
    }

    void erase(Item* item) {
        CellLink<Item>* l = item->cells;
        while (l) {
            CellLink<Item>* nextOfItem = l->nextOfItem;
            if (l->prev) l->prev->next = l->next;
            else buckets[l->bucket] = l->next;
            if (l->next) l->next->prev = l->prev;
            l->next = freeLinks;
            freeLinks = l;
            ++freeCount;
            l = nextOfItem;
        }
        item->cells = nullptr;
    }

    // Whether a search of the closed pixel rectangle from (left, top) to
    // (right, bottom) stays small enough to beat walking every item.
    static bool searchable(int left, int top, int right, int bottom) {
        const int columns = (right >> cellShift) - (left >> cellShift) + 1;
        const int rows = (bottom >> cellShift) - (top >> cellShift) + 1;
        return columns * rows <= mostCellsPerSearch;
    }

    // Calls visit for every item that may have a pixel in the closed pixel
    // rectangle from (left, top) to (right, bottom), each corner included; an
    // item can be visited more than once. The rectangle must be searchable.
    template <typename Visit>
    void forEachNear(int left, int top, int right, int bottom, Visit&& visit) const {
        for (const CellLink<Item>* l = buckets[largeBucket]; l; l = l->next) visit(l->item);
        for (int cy = top >> cellShift; cy <= bottom >> cellShift; ++cy) {
            for (int cx = left >> cellShift; cx <= right >> cellShift; ++cx) {
                for (const CellLink<Item>* l = buckets[bucketOf(cx, cy)]; l; l = l->next) visit(l->item);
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

    struct LinkBlock {
        static constexpr int size = 64;
        CellLink<Item> links[size];
        LinkBlock* nextBlock = nullptr;
    };

    static int bucketOf(int cx, int cy) { return (cy & gridMask) * gridSize + (cx & gridMask); }

    bool reserveLinks(int count) {
        while (freeCount < count) {
            LinkBlock* block = new (std::nothrow) LinkBlock;
            if (block == nullptr) return false;
            block->nextBlock = blocks;
            blocks = block;
            for (CellLink<Item>& l : block->links) {
                l.next = freeLinks;
                freeLinks = &l;
            }
            freeCount += LinkBlock::size;
        }
        return true;
    }

    void link(Item* item, int bucket) {
        CellLink<Item>* l = freeLinks;
        freeLinks = l->next;
        --freeCount;
        l->item = item;
        l->bucket = bucket;
        l->prev = nullptr;
        l->next = buckets[bucket];
        if (l->next) l->next->prev = l;
        buckets[bucket] = l;
        l->nextOfItem = item->cells;
        item->cells = l;
    }

    CellLink<Item>* buckets[largeBucket + 1] = {};
    CellLink<Item>* freeLinks = nullptr;
    int freeCount = 0;
    LinkBlock* blocks = nullptr;
};

}  // namespace graphics
