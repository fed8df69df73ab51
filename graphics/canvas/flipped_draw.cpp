// Flipped draws: the visible rows are taken in mirrored order and, flipped
// horizontally, reversed through a small buffer; every row then goes to the
// surface as a one-row image, so each surface draws it its own way.
#include "graphics/canvas/flipped_draw.h"

#include <algorithm>
#include <cstring>

#include "graphics/core/run_decoder.h"

namespace graphics {

namespace {

constexpr int32_t chunkPixels = 1024;

int bytesOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Indexed8:
        case PixelFormat::RunPacked8: return 1;
        case PixelFormat::Rgb555: return 2;
        case PixelFormat::Bgr24: return 3;
        default: return 0;
    }
}

// Columns from .. to - 1 of the drawn picture on canvas row y, taken from a
// source row of width pixels of bytes each; mirrored ones come from the far end.
void drawRow(Canvas& canvas, const RasterInfo& image, PixelFormat format, const uint8_t* source, int32_t from,
             int32_t to, int32_t x, int32_t y, bool mirrored) {
    const int bytes = bytesOf(format);
    RasterInfo row(format, 1, 1);
    row.transparent = image.transparent;
    row.palette = image.palette;
    if (!mirrored) {
        row.pixels = const_cast<uint8_t*>(source) + static_cast<intptr_t>(from) * bytes;
        row.width = static_cast<int16_t>(to - from);
        row.pitch = static_cast<int16_t>(row.width * bytes);
        row.size = row.pitch;
        canvas.drawImage(row, x + from, y);
        return;
    }
    uint8_t reversed[chunkPixels * 3];
    for (int32_t start = from; start < to; start += chunkPixels) {
        const int32_t n = std::min(chunkPixels, to - start);
        // Drawn column c shows source column width - 1 - c.
        const uint8_t* p = source + static_cast<intptr_t>(image.width - 1 - start) * bytes;
        if (bytes == 1) {
            for (int32_t k = 0; k < n; ++k) reversed[k] = p[-k];
        } else {
            for (int32_t k = 0; k < n; ++k, p -= bytes)
                std::memcpy(reversed + k * bytes, p, static_cast<size_t>(bytes));
        }
        row.pixels = reversed;
        row.width = static_cast<int16_t>(n);
        row.pitch = static_cast<int16_t>(n * bytes);
        row.size = row.pitch;
        canvas.drawImage(row, x + start, y);
    }
}

void drawFlipped(Canvas& canvas, const Rect& area, const RasterInfo& image, int32_t x, int32_t y, Flip flip) {
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 || bytesOf(image.format) == 0) return;
    const bool mirrored = (static_cast<int>(flip) & 1) != 0;
    const bool upsideDown = (static_cast<int>(flip) & 2) != 0;
    // Visible columns and rows of the drawn picture, relative to (x, y).
    const int64_t from = std::max<int64_t>(0, int64_t{area.left} - x);
    const int64_t to = std::min<int64_t>(image.width, int64_t{area.right} - x);
    const int64_t firstRow = std::max<int64_t>(0, int64_t{area.top} - y);
    const int64_t endRow = std::min<int64_t>(image.height, int64_t{area.bottom} - y);
    if (from >= to || firstRow >= endRow) return;
    const auto c0 = static_cast<int32_t>(from);
    const auto c1 = static_cast<int32_t>(to);
    const auto r0 = static_cast<int32_t>(firstRow);
    const auto r1 = static_cast<int32_t>(endRow);
    // Drawn row i shows source row i, or height - 1 - i upside down.
    auto sourceRowOf = [&](int32_t i) { return upsideDown ? image.height - 1 - i : i; };

    if (image.format != PixelFormat::RunPacked8) {
        for (int32_t i = r0; i < r1; ++i) {
            const uint8_t* source = image.pixels + static_cast<intptr_t>(sourceRowOf(i)) * image.pitch;
            drawRow(canvas, image, image.format, source, c0, c1, x, y + i, mirrored);
        }
        return;
    }
    if (!fitsRowBuffer(image)) return;
    // Packed rows come in source order: the visible ones are source rows
    // sourceRowOf(r0) .. sourceRowOf(r1 - 1), lowest first.
    const int32_t firstSource = std::min(sourceRowOf(r0), sourceRowOf(r1 - 1));
    const int32_t lastSource = std::max(sourceRowOf(r0), sourceRowOf(r1 - 1));
    RunDecoder decoder;
    decoder.next = image.pixels;
    decoder.width = image.width;
    decoder.skipZeroRuns = 0;
    decoder.skipRows(firstSource);
    for (int32_t k = firstSource; k <= lastSource; ++k) {
        if (decoder.atEnd()) return;
        decoder.decodeRow(rowBuffer);
        const int32_t i = upsideDown ? image.height - 1 - k : k;
        drawRow(canvas, image, PixelFormat::Indexed8, rowBuffer, c0, c1, x, y + i, mirrored);
    }
}

}  // namespace

void drawImageFlipped(Canvas& canvas, const RasterInfo& image, int32_t x, int32_t y, Flip flip) {
    drawFlipped(canvas, Rect{0, 0, canvas.raster.width, canvas.raster.height}, image, x, y, flip);
}

void drawImageFlippedClipped(Canvas& canvas, const RasterInfo& image, int32_t x, int32_t y, Flip flip) {
    drawFlipped(canvas, canvas.clip, image, x, y, flip);
}

}  // namespace graphics
