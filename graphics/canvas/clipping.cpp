// Clipping of images, packed images and lines to a clip rectangle.
#include "graphics/canvas/clipping.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace graphics {

namespace {

// Outcode bits of a point against the clip.
constexpr int leftOf = 1;
constexpr int rightOf = 2;
constexpr int above = 4;
constexpr int below = 8;

// Exact clipping needs at most two cuts per end point; the cap only guards
// against rounding sending a cut end point back and forth near a corner.
constexpr int maxLineCuts = 8;

int outcode(const Rect& clip, Fixed x, Fixed y) {
    const int32_t px = fixedToInt(x);
    const int32_t py = fixedToInt(y);
    int code = 0;
    if (px < clip.left)
        code |= leftOf;
    else if (px >= clip.right)
        code |= rightOf;
    if (py < clip.top)
        code |= above;
    else if (py >= clip.bottom)
        code |= below;
    return code;
}

// The point of the line from (a1, b1) to (a2, b2) where a reaches bound, in b:
// b1 + ((((b2 - b1) << 8) / (a2 - a1)) * (bound - a1) >> 8). Worked in 64 bits so
// that far-off end points cannot overflow; a2 != a1 because the end points lie in
// different columns (rows) when this is called.
Fixed crossing(Fixed a1, Fixed b1, Fixed a2, Fixed b2, Fixed bound) {
    const int64_t slope = (int64_t{b2} - b1) * fixedOne / (int64_t{a2} - a1);
    const int64_t b = b1 + ((slope * (int64_t{bound} - a1)) >> fixedFractionBits);
    return static_cast<Fixed>(
        std::clamp<int64_t>(b, std::numeric_limits<Fixed>::min(), std::numeric_limits<Fixed>::max()));
}

}  // namespace

bool clipImage(const Rect& clip, const RasterInfo& image, int32_t x, int32_t y, int pixelBytes, ClippedImage& out) {
    int64_t top = y;
    int64_t left = x;
    int64_t height = image.height;
    int64_t width = image.width;
    int64_t rowsCut = 0;
    int64_t columnsCut = 0;
    if (top < clip.top) {
        rowsCut = clip.top - top;
        height -= rowsCut;
        top = clip.top;
    }
    if (top + height > clip.bottom) height = clip.bottom - top;
    if (left < clip.left) {
        columnsCut = clip.left - left;
        width -= columnsCut;
        left = clip.left;
    }
    if (left + width > clip.right) width = clip.right - left;
    if (width <= 0 || height <= 0) return false;

    out.image = image;
    out.image.pixels += rowsCut * image.pitch + columnsCut * pixelBytes;
    out.image.width = static_cast<int16_t>(width);
    out.image.height = static_cast<int16_t>(height);
    out.x = static_cast<int32_t>(left);
    out.y = static_cast<int32_t>(top);
    return true;
}

bool clipPacked(const Rect& clip, const RasterInfo& image, int32_t x, int32_t y, ClippedPacked& out) {
    int64_t visibleEnd = image.width;
    if (int64_t{x} + image.width > clip.right) visibleEnd = int64_t{clip.right} - x;
    int64_t skip = 0;
    int64_t left = x;
    if (left < clip.left) {
        skip = clip.left - left;
        left = clip.left;
    }
    if (skip >= visibleEnd) return false;

    const int64_t rowEnd = std::min<int64_t>(int64_t{y} + image.height, clip.bottom);
    int64_t top = y;
    int64_t skippedRows = 0;
    if (top < clip.top) {
        skippedRows = clip.top - top;
        top = clip.top;
    }
    if (top >= rowEnd) return false;

    out.x = static_cast<int32_t>(left);
    out.y = static_cast<int32_t>(top);
    out.rowEnd = static_cast<int32_t>(rowEnd);
    out.skip = static_cast<int32_t>(skip);
    out.visibleEnd = static_cast<int32_t>(visibleEnd);
    out.skippedRows = static_cast<int32_t>(skippedRows);
    return true;
}

bool clipLine(const Rect& clip, Fixed& x1, Fixed& y1, Fixed& x2, Fixed& y2) {
    int c1 = outcode(clip, x1, y1);
    int c2 = outcode(clip, x2, y2);
    for (int cuts = 0;; ++cuts) {
        if ((c1 | c2) == 0) return true;
        if ((c1 & c2) != 0 || cuts == maxLineCuts) return false;
        if (c2 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        if (c2 & (leftOf | rightOf)) {
            const Fixed bound = (c2 & leftOf) ? toFixed(clip.left) : toFixed(clip.right) - 1;
            y2 = crossing(x1, y1, x2, y2, bound);
            x2 = bound;
        } else {
            const Fixed bound = (c2 & above) ? toFixed(clip.top) : toFixed(clip.bottom) - 1;
            x2 = crossing(y1, x1, y2, x2, bound);
            y2 = bound;
        }
        c2 = outcode(clip, x2, y2);
    }
}

}  // namespace graphics
