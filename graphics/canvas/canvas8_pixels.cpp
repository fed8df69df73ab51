// Canvas8 pixel access, runs, rectangle fills and in-place remapping, straight
// on the bytes: one address computation per row, block fills for runs.
#include <cstring>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/remap_kernels.h"

namespace graphics {

void Canvas8::plot(int32_t x, int32_t y) { *pixelAt(x, y) = color; }

void Canvas8::putPixelIndex(int32_t x, int32_t y, uint8_t index) { *pixelAt(x, y) = index; }

uint8_t Canvas8::getPixelIndex(int32_t x, int32_t y) { return *pixelAt(x, y); }

void Canvas8::hLine(int32_t y, int32_t x1, int32_t x2) {
    if (x1 < x2) std::memset(pixelAt(x1, y), color, static_cast<size_t>(x2 - x1));
}

void Canvas8::vLine(int32_t x, int32_t y1, int32_t y2) {
    if (y1 >= y2) return;
    uint8_t* p = pixelAt(x, y1);
    for (int32_t y = y1; y < y2; ++y, p += raster.pitch) *p = color;
}

void Canvas8::fillRect(Rect r) {
    const int32_t width = r.right - r.left;
    if (width <= 0 || r.bottom <= r.top) return;
    uint8_t* p = pixelAt(r.left, r.top);
    // Whole rows of a raster without padding are one block.
    if (width == raster.pitch) {
        std::memset(p, color, static_cast<size_t>(width) * (r.bottom - r.top));
        return;
    }
    for (int32_t row = r.top; row < r.bottom; ++row, p += raster.pitch) {
        std::memset(p, color, static_cast<size_t>(width));
    }
}

void Canvas8::remapRect(Rect r, const uint8_t* table) {
    if (isEmpty(r)) return;
    uint8_t* p = pixelAt(r.left, r.top);
    const RemapKernel kernel = bestRemapKernel();
    const int32_t n = r.right - r.left;
    for (int32_t row = r.top; row < r.bottom; ++row, p += raster.pitch) {
        // In place is fine for the kernels: each block is read before it is written.
        const int32_t done = kernel == RemapKernel::Portable ? 0 : remapBytes(kernel, p, p, n, false, table);
        for (int32_t column = done; column < n; ++column) {
            p[column] = table[p[column]];
        }
    }
}

}  // namespace graphics
