// Records handed from the row loops of the remapped, blended, scaled and
// textured draws to the per-row span operations of a canvas.
#pragma once

#include <cstdint>

#include "graphics/core/fixed.h"

namespace graphics {

class Palette;

// One source row to be put onto one canvas row (remapped and blended draws).
struct RowSpan {
    int16_t y = 0;                    // canvas row
    int16_t x1 = 0;                   // first canvas column
    int16_t x2 = 0;                   // first canvas column after the span
    int16_t transparent = 0;          // nonzero: source value 0 is skipped
    const uint8_t* source = nullptr;  // the source pixel for column x1; the rest follow it
    // Colours of the source's indices for surfaces that are not indexed: the
    // image's palette, else the canvas raster's (may be null).
    const Palette* palette = nullptr;
};

// The state of one scaled draw, set up once and handed to the span operations row by row.
struct ScaledSpan {
    Fixed srcX = 0;                    // source column of the first canvas column x1
    Fixed stepX = 0;                   // source columns per canvas column
    const uint8_t* row = nullptr;      // first byte of the current source row
    const Palette* palette = nullptr;  // as in RowSpan
    int16_t transparent = 0;           // nonzero: source 0 (an all-zero pixel for 16/24 bits) is skipped
    int16_t y = 0;                     // current canvas row
    int16_t x1 = 0;                    // clipped canvas columns: first, and first after the last
    int16_t x2 = 0;
    int16_t rowStart = 0;  // clipped canvas rows: first, and first after the last
    int16_t rowEnd = 0;
    Fixed srcY = 0;   // source row of the current canvas row
    Fixed stepY = 0;  // source rows per canvas row
    // Nonzero: row is the source row the previous canvas row of this draw
    // sampled, so the samples are those of the previous call (a canvas may keep
    // them instead of sampling again).
    int16_t sameRow = 0;
};

// A position in a texture, or a step of one, in texels times 256.
struct TexCoord {
    Fixed u = 0;
    Fixed v = 0;
};

}  // namespace graphics
