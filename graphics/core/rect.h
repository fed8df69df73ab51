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

// These run many times per area in the dirty-rectangle rules, so they live here
// where every caller can inline them. The tests combine their comparisons
// without branches: which way each goes is as good as random there.

// (max of lefts, max of tops, min of rights, min of bottoms): empty when a and b do not overlap.
inline Rect intersect(const Rect& a, const Rect& b) {
    return Rect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
                a.bottom < b.bottom ? a.bottom : b.bottom};
}

// The smallest rectangle holding both.
inline Rect unite(const Rect& a, const Rect& b) {
    return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
                a.bottom > b.bottom ? a.bottom : b.bottom};
}

// The pieces of a outside b, in the order top, left, right, bottom, written to
// out; returns their number. Meant for rectangles that overlap.
inline int subtract(const Rect& a, const Rect& b, Rect out[4]) {
    const Rect i = intersect(a, b);
    // The side bands span only the rows of the intersection, so the pieces never
    // overlap each other and, with i, cover a exactly.
    const int16_t bandTop = a.top > i.top ? a.top : i.top;
    const int16_t bandBottom = a.bottom < i.bottom ? a.bottom : i.bottom;
    int count = 0;
    if (a.top < i.top) out[count++] = Rect{a.left, a.top, a.right, i.top};
    if (a.left < i.left) out[count++] = Rect{a.left, bandTop, i.left, bandBottom};
    if (i.right < a.right) out[count++] = Rect{i.right, bandTop, a.right, bandBottom};
    if (i.bottom < a.bottom) out[count++] = Rect{a.left, i.bottom, a.right, a.bottom};
    return count;
}

inline bool isEmpty(const Rect& r) { return (r.left >= r.right) | (r.top >= r.bottom); }

// Rectangles that only share an edge do not overlap.
inline bool overlaps(const Rect& a, const Rect& b) {
    return (a.left < b.right) & (b.left < a.right) & (a.top < b.bottom) & (b.top < a.bottom);
}

// True when b lies wholly inside a.
inline bool contains(const Rect& a, const Rect& b) {
    return (a.left <= b.left) & (b.right <= a.right) & (a.top <= b.top) & (b.bottom <= a.bottom);
}

}  // namespace graphics
