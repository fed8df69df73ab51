// Transparent RunPacked8 images as rows of skip/copy spans over their nonzero
// pixels, made on a packed image's second draw and kept in a small cache of
// each thread's own, so that drawing is only copies of opaque bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/core/raster_info.h"

namespace graphics {

class RunSpans {
public:
    // Decodes image (data checked as RunDecoder assumes) and keeps its nonzero
    // pixels; false when the result would exceed the limits below.
    bool build(const RasterInfo& image);
    // The rows the data holds (fewer than the height when it ends early).
    int32_t rows() const { return static_cast<int32_t>(rowSpans.size()) - 1; }
    // Every row, the first at target and each next one pitch bytes further.
    void draw(uint8_t* target, intptr_t pitch) const;
    // Rows firstRow up to endRow (past rows() is not drawn) and columns left up to
    // right of the image, column left of firstRow at target.
    void drawPart(uint8_t* target, intptr_t pitch, int32_t firstRow, int32_t endRow, int32_t left, int32_t right) const;

    static constexpr int32_t maxPackedBytes = 16 * 1024;
    static constexpr int32_t maxFormBytes = 64 * 1024;

private:
    std::vector<uint16_t> spans;     // per span: pixels skipped before it, then pixels copied
    std::vector<uint32_t> rowSpans;  // the spans of row r start at rowSpans[r]; one more at the end
    std::vector<uint32_t> rowBytes;  // likewise the row's first byte in bytes
    std::vector<uint8_t> bytes;      // the opaque pixels, row after row
};

// The spans of a transparent packed image, or null when the caller should
// decode it as usual: the first draw of an image, data over the limits, or an
// image whose bytes keep changing. An entry is used only while the image's
// packed bytes equal the copy taken when it was made, so freed and reused
// memory, or pixels rewritten in place, never draw stale pixels. The pointer
// stays valid until this thread's next call.
const RunSpans* cachedRunSpans(const RasterInfo& image);

// Empties this thread's cache (tests start from nothing).
void clearRunSpansCache();

}  // namespace graphics
