// Canvas8 draws of Indexed8 and RunPacked8 images straight into the bytes:
// block copies for opaque rows, a vectorisable select for transparent ones, and
// packed rows unpacked directly onto the canvas.
#include <cstddef>
#include <cstring>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/run_decoder.h"

namespace graphics {

namespace {

// Fixed-size blocks let the compiler turn the select into vector compares and
// blends even where it only vectorises loops with a known trip count.
constexpr int32_t selectBlock = 32;

// Every zero source byte keeps the target byte. The target is rewritten whole
// (select, then store) instead of branching per pixel.
void copyNonZero(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t n) {
    int32_t j = 0;
    for (; j + selectBlock <= n; j += selectBlock) {
        for (int32_t k = 0; k < selectBlock; ++k) {
            const uint8_t v = source[j + k];
            target[j + k] = v != 0 ? v : target[j + k];
        }
    }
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
    RunDecoder decoder{image.pixels, image.width, image.transparent};
    decoder.decodeRows(pixelAt(x, y), raster.pitch, image.height);
}

}  // namespace graphics
