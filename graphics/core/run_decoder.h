// Row-by-row reader of RunPacked8 pixel data, and the one buffer that packed
// rows are unpacked into when they cannot go straight onto a surface.
#pragma once

#include <cstdint>

#include "graphics/core/raster_info.h"
#include "graphics/core/run_kernels.h"

namespace graphics {

// Packed layout: each row is a sequence of packets. A header byte h carries the
// count in its low seven bits; with bit 7 set, count literal bytes follow,
// otherwise one value byte stands for count pixels. A 0 byte where a row would
// begin ends the data.
//
// The decoder does no bounds checks of its own. It relies on data checked when
// it was loaded (the animation readers do): every row's packets add up to
// exactly width pixels, no packet has a count of 0, and the data holds every
// row that is decoded or skipped, or a 0 byte where the first missing row would
// begin. Callers make sure width fits the target (rowBufferSize for rowBuffer).
struct RunDecoder {
    const uint8_t* next = nullptr;  // the next packed byte
    int16_t width = 0;              // pixels per row
    // Set: pixels of value 0 leave the target unchanged instead of writing zeros,
    // in fill runs and literals alike, so a transparent packed image draws as
    // its unpacked rows would whoever packed it.
    uint8_t skipZeroRuns = 0;

    bool atEnd() const { return *next == 0; }
    // Unpacks one row into target and returns the position after it; at the end
    // of the data nothing is written and target comes back unchanged.
    uint8_t* decodeRow(uint8_t* target);
    // Unpacks up to rows rows, the first at target and each next one pitch
    // bytes further, stopping at the end of the data; returns the rows unpacked.
    int32_t decodeRows(uint8_t* target, intptr_t pitch, int32_t rows);
    // decodeRows through the given kernel, which must be available (tests
    // force each one; decodeRows takes the fastest).
    int32_t decodeRowsWith(RunKernel kernel, uint8_t* target, intptr_t pitch, int32_t rows);
    // Steps over n rows without unpacking them, stopping at the end of the data.
    void skipRows(int32_t n);
};

inline constexpr int32_t rowBufferSize = 8192;

// Shared by every canvas of the program; each packed draw overwrites it row by
// row, so two packed draws must not run at once.
extern uint8_t rowBuffer[rowBufferSize];

// Packed images wider than rowBuffer are refused by the packed draws.
inline bool fitsRowBuffer(const RasterInfo& image) { return image.width <= rowBufferSize; }

}  // namespace graphics
