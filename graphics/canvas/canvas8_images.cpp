// Canvas8 draws of Indexed8 and RunPacked8 images straight into the bytes:
// block copies for opaque rows, a vectorisable select for transparent ones,
// packed rows unpacked directly onto the canvas, and transparent packed images
// seen before copied from their opaque spans.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/clipping.h"
#include "graphics/core/run_decoder.h"
#include "graphics/core/run_spans.h"

namespace graphics {

namespace {

// Fixed-size blocks let the compiler turn the select into vector compares and
// blends even where it only vectorises loops with a known trip count.
constexpr int32_t selectBlock = 32;

// The select a word of bytes at a time from byte j on, while a whole word is
// left; returns where it stopped. Adding 0x7F to each byte's low seven bits
// never carries into the next byte and sets its top bit unless the byte is 0,
// so top bits mark the nonzero bytes, in whichever order the word holds them.
template <typename Word>
int32_t selectWords(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t j, int32_t n) {
    constexpr Word lows = static_cast<Word>(~Word{0}) / 0xFF;  // 0x01 in every byte
    constexpr Word sevenBits = lows * 0x7F;
    constexpr Word topBits = lows * 0x80;
    for (; j + static_cast<int32_t>(sizeof(Word)) <= n; j += static_cast<int32_t>(sizeof(Word))) {
        Word from, to;
        std::memcpy(&from, source + j, sizeof from);
        std::memcpy(&to, target + j, sizeof to);
        const Word nonZero = (((from & sevenBits) + sevenBits) | from) & topBits;
        const Word keep = (nonZero >> 7) * 0xFF;
        to = (from & keep) | (to & ~keep);
        std::memcpy(target + j, &to, sizeof to);
    }
    return j;
}

// The select in blocks of size bytes from byte j on, while a whole block is
// left; returns where it stopped.
template <int32_t size>
int32_t selectBlocks(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t j, int32_t n) {
    for (; j + size <= n; j += size) {
        for (int32_t k = 0; k < size; ++k) {
            const uint8_t v = source[j + k];
            target[j + k] = v != 0 ? v : target[j + k];
        }
    }
    return j;
}

// Every zero source byte keeps the target byte. The target is rewritten whole
// (select, then store) instead of branching per pixel.
void copyNonZero(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t n) {
    int32_t j = 0;
    j = selectBlocks<selectBlock>(target, source, j, n);
    j = selectBlocks<16>(target, source, j, n);
    // A row clipped to a small area is mostly shorter than a block: eight and
    // then four bytes at a time in plain integers, one mask bit per byte.
    j = selectWords<uint64_t>(target, source, j, n);
    j = selectWords<uint32_t>(target, source, j, n);
    for (; j < n; ++j) {
        const uint8_t v = source[j];
        target[j] = v != 0 ? v : target[j];
    }
}

}  // namespace

void Canvas8::drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) {
    if (image.width <= 0 || image.height <= 0) return;
    uint8_t* target = pixelAt(x, y);
    const uint8_t* source = image.pixels;
    // Locals, not fields: the row copies could alias the descriptors as far as
    // the compiler knows, which would reload every field each row.
    const int32_t width = image.width;
    const int32_t rows = image.height;
    const ptrdiff_t targetPitch = raster.pitch;
    const ptrdiff_t sourcePitch = image.pitch;
    if (image.transparent) {
        for (int32_t i = 0; i < rows; ++i, target += targetPitch, source += sourcePitch) {
            copyNonZero(target, source, width);
        }
    } else {
        for (int32_t i = 0; i < rows; ++i, target += targetPitch, source += sourcePitch) {
            std::memcpy(target, source, static_cast<size_t>(width));
        }
    }
}

void Canvas8::drawRunPacked8(const RasterInfo& image, int32_t x, int32_t y) {
    if (!fitsRowBuffer(image) || image.height <= 0) return;
    // Zeros are skipped wherever they are, so only the opaque spans matter.
    if (image.transparent) {
        if (const RunSpans* spans = cachedRunSpans(image)) {
            spans->draw(pixelAt(x, y), raster.pitch);
            return;
        }
    }
    RunDecoder decoder{image.pixels, image.width, image.transparent};
    decoder.decodeRows(pixelAt(x, y), raster.pitch, image.height);
}

void Canvas8::drawRunPacked8Clipped(const RasterInfo& image, int32_t x, int32_t y) {
    if (!image.transparent || !fitsRowBuffer(image) ||
        (y >= clip.top && int64_t{y} + image.height <= clip.bottom && x >= clip.left &&
         int64_t{x} + image.width <= clip.right)) {
        Canvas::drawRunPacked8Clipped(image, x, y);
        return;
    }
    ClippedPacked part;
    if (!clipPacked(clip, image, x, y, part)) return;
    if (const RunSpans* spans = cachedRunSpans(image)) {
        spans->drawPart(pixelAt(part.x, part.y), raster.pitch, part.skippedRows,
                        part.skippedRows + (part.rowEnd - part.y), part.skip, part.visibleEnd);
        return;
    }
    Canvas::drawRunPacked8Clipped(image, x, y);
}

}  // namespace graphics
