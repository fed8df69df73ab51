// Axis-aligned rectangles and their set operations. left and top are inside,
// right and bottom are the first column and row outside.
#pragma once

#include <cstdint>

namespace graphics {

struct Rect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    // Columns covered: right - left (negative or 0 when empty).
    constexpr int width() const { return right - left; }
    // Rows covered: bottom - top (negative or 0 when empty).
    constexpr int height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// (max of lefts, max of tops, min of rights, min of bottoms): empty when a and b do not overlap.
Rect intersect(const Rect& a, const Rect& b);
// The smallest rectangle holding both.
Rect unite(const Rect& a, const Rect& b);
// The pieces of a outside b, in the order top, left, right, bottom, written to
// out; returns their number. Meant for rectangles that overlap.
int subtract(const Rect& a, const Rect& b, Rect out[4]);
bool isEmpty(const Rect& r);
// Rectangles that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b);
// True when b lies wholly inside a.
bool contains(const Rect& a, const Rect& b);

}  // namespace graphics
