// The clip rules shared by the Clipped operations of every surface: each one
// cuts its arguments down to the clip once per call, then the unclipped code
// runs on what is left.
#pragma once

#include <cstdint>

#include "graphics/core/fixed.h"
#include "graphics/core/raster_info.h"
#include "graphics/core/rect.h"

namespace graphics {

// Whether the pixel (x, y) lies inside clip.
inline bool insideClip(const Rect& clip, int32_t x, int32_t y) {
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

// Narrows the run from .. to - 1 to lo .. hi - 1; false when nothing is left.
inline bool clipRun(int32_t lo, int32_t hi, int32_t& from, int32_t& to) {
    if (from < lo) from = lo;
    if (to > hi) to = hi;
    return from < to;
}

// The visible part of an unpacked image placed at (x, y): image describes it
// (pixels advanced past the cut rows and columns) and (x, y) is where it goes.
struct ClippedImage {
    RasterInfo image;
    int32_t x = 0;
    int32_t y = 0;
};

// False when nothing of the image is inside clip. pixelBytes is the size of one
// source pixel. pixels is only advanced when something is visible.
bool clipImage(const Rect& clip, const RasterInfo& image, int32_t x, int32_t y, int pixelBytes, ClippedImage& out);

// The visible part of a packed image placed at (x, y). Packed rows cannot be
// entered in the middle, so each visible row is unpacked whole and its columns
// skip .. visibleEnd - 1 are drawn from canvas column x; the first skippedRows
// rows are stepped over, and rows run from y while y < rowEnd.
struct ClippedPacked {
    int32_t x = 0;
    int32_t y = 0;
    int32_t rowEnd = 0;
    int32_t skip = 0;
    int32_t visibleEnd = 0;
    int32_t skippedRows = 0;
};

// False when nothing of the image is inside clip (then no row needs stepping over).
bool clipPacked(const Rect& clip, const RasterInfo& image, int32_t x, int32_t y, ClippedPacked& out);

// Cohen-Sutherland in Fixed, outcodes on whole pixels. On true the end points
// lie inside clip; the far bounds are one Fixed unit inside the right and bottom
// edges, so a cut end lands in the last column or row. End points may come back
// exchanged.
bool clipLine(const Rect& clip, Fixed& x1, Fixed& y1, Fixed& x2, Fixed& y2);

}  // namespace graphics
