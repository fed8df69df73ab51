// Rectangle set operations.
#include "graphics/core/rect.h"

#include <algorithm>

namespace graphics {

Rect intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

Rect unite(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

int subtract(const Rect& a, const Rect& b, Rect out[4]) {
    const Rect i = intersect(a, b);
    // The side bands span only the rows of the intersection, so the pieces never
    // overlap each other and, with i, cover a exactly.
    const int16_t bandTop = std::max(a.top, i.top);
    const int16_t bandBottom = std::min(a.bottom, i.bottom);
    int count = 0;
    if (a.top < i.top) out[count++] = Rect{a.left, a.top, a.right, i.top};
    if (a.left < i.left) out[count++] = Rect{a.left, bandTop, i.left, bandBottom};
    if (i.right < a.right) out[count++] = Rect{i.right, bandTop, a.right, bandBottom};
    if (i.bottom < a.bottom) out[count++] = Rect{a.left, i.bottom, a.right, a.bottom};
    return count;
}

bool isEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

bool overlaps(const Rect& a, const Rect& b) {
    return !(a.left >= b.right || b.left >= a.right || a.top >= b.bottom || b.top >= a.bottom);
}

bool contains(const Rect& a, const Rect& b) {
    return a.left <= b.left && b.right <= a.right && a.top <= b.top && b.bottom <= a.bottom;
}

}  // namespace graphics
