// The packer that turns Indexed8 rows into RunPacked8 data.
#pragma once

#include <cstdint>

#include "graphics/core/raster_info.h"

namespace graphics {

// Packs rows into packets: a run (count 1 to 127, then the value) or a literal
// (128 + count, count 1 to 127, then the pixels), one 0 byte after the last row.
// Pixels are read in order with these rules: a run grows while the pixel repeats
// (up to 127); a lone pixel followed by a different one starts a literal; three
// equal pixels at the end of a literal leave it as a run of 3; a literal ends at
// 127 pixels, and with zero splitting also at a 0 pixel, so that runs of the
// transparent value stay runs. With zero splitting no 0 goes into a literal at
// all: a lone 0, or a lone pixel before a 0, is a run of one.
class RunPacker {
public:
    // Output goes into capacity bytes at buffer; rows are rowWidth pixels.
    RunPacker(uint8_t* buffer, int32_t capacity, int16_t rowWidth, bool zeroSplitting);

    // Packs height rows of rowWidth pixels, stepping by pitch from the first row
    // at rows. Returns the bytes produced, end byte included, or 0 when they
    // would not be fewer than the capacity (overflow() then says so).
    int32_t pack(const uint8_t* rows, int32_t pitch, int16_t height);
    // The pixels of an Indexed8 raster, rowWidth being its width.
    int32_t pack(const RasterInfo& raster) { return pack(raster.pixels, raster.pitch, raster.height); }

    // Whether the last pack stopped because the output would not have been smaller.
    bool overflow() const { return overflow_; }

private:
    bool packRow(const uint8_t* row);
    bool emitRun(uint8_t value, int32_t count);
    bool emitLiteral(const uint8_t* first, int32_t count);
    // Room for n more bytes with more than one byte still free after them: packed
    // data is only worth keeping when it ends shorter than the buffer.
    bool reserve(int32_t n);

    uint8_t* start_;
    uint8_t* limit_;
    uint8_t* cursor_;
    int16_t rowWidth_;
    bool zeroSplitting_;
    bool overflow_ = false;
};

}  // namespace graphics
