// The dirty list, its entry pool and the union and split merge rules.
#include "graphics/scene/dirty_list.h"

#include <algorithm>
#include <new>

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

bool continuesVertically(const Rect& r, const Rect& e) {
    return r.left == e.left && r.right == e.right && (r.top == e.bottom || r.bottom == e.top);
}

bool continuesHorizontally(const Rect& r, const Rect& e) {
    return r.top == e.top && r.bottom == e.bottom && (r.left == e.right || r.right == e.left);
}

}  // namespace

int dirtyPoolBlockCount() { return blockCount; }

void DirtyList::clear() {
    if (first == nullptr) return;
    DirtyRect* last = first;
    while (last->next != nullptr) last = last->next;
    last->next = freeEntries;
    freeEntries = first;
    first = nullptr;
}

DirtyRect* DirtyList::add(const Rect& area) {
    if (freeEntries == nullptr && !growPool()) return nullptr;
    DirtyRect* entry = freeEntries;
    freeEntries = entry->next;
    entry->area = area;
    entry->prev = nullptr;
    entry->next = first;
    if (first != nullptr) first->prev = entry;
    first = entry;
    return entry;
}

void DirtyList::remove(DirtyRect* entry) {
    if (entry->prev != nullptr) {
        entry->prev->next = entry->next;
    } else {
        first = entry->next;
    }
    if (entry->next != nullptr) entry->next->prev = entry->prev;
    giveBack(entry);
}

void DirtyList::addUnion(const Rect& area) {
    if (isEmpty(area)) return;
    Rect r = area;
    DirtyRect* e = first;
    while (e != nullptr) {
        DirtyRect* next = e->next;
        if (!overlaps(r, e->area)) {
            e = next;
        } else if (contains(e->area, r)) {
            return;
        } else if (contains(r, e->area)) {
            remove(e);
            e = next;
        } else {
            // The grown area may now reach entries already passed.
            r = unite(r, e->area);
            remove(e);
            e = first;
        }
    }
    add(r);
}

void DirtyList::addSplit(const Rect& area) {
    if (isEmpty(area)) return;
    Rect r = area;
    DirtyRect* e = first;
    // Every restart follows a removal, a shrinking of r or of an entry, so the walk ends.
    while (e != nullptr) {
        DirtyRect* next = e->next;
        if (overlaps(r, e->area)) {
            if (contains(e->area, r)) return;
            if (contains(r, e->area)) {
                remove(e);
                e = next;
                continue;
            }
            Rect pieces[4];
            const int count = subtract(r, e->area, pieces);
            if (count == 1) {
                r = pieces[0];
            } else if (count == 2) {
                addSplit(pieces[0]);
                r = pieces[1];
            } else {
                // r crosses e on three sides: cutting e down to the one piece
                // outside r keeps r whole and the list one entry shorter.
                Rect rest[4];
                subtract(e->area, r, rest);
                remove(e);
                addSplit(rest[0]);
            }
            e = first;
        } else if (continuesVertically(r, e->area)) {
            r = Rect{r.left, std::min(r.top, e->area.top), r.right, std::max(r.bottom, e->area.bottom)};
            remove(e);
            e = first;
        } else if (continuesHorizontally(r, e->area)) {
            r = Rect{std::min(r.left, e->area.left), r.top, std::max(r.right, e->area.right), r.bottom};
            remove(e);
            e = first;
        } else {
            e = next;
        }
    }
    add(r);
}

}  // namespace graphics
