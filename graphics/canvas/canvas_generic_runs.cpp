// Generic runs, rectangles, outlines and in-place remapping, written with the
// pixel primitives so that they work on every surface.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clipping.h"

namespace graphics {

void Canvas::hLine(int32_t y, int32_t x1, int32_t x2) {
    for (int32_t x = x1; x < x2; ++x) plot(x, y);
}

void Canvas::hLineClipped(int32_t y, int32_t x1, int32_t x2) {
    if (y < clip.top || y >= clip.bottom) return;
    if (clipRun(clip.left, clip.right, x1, x2)) hLine(y, x1, x2);
}

void Canvas::vLine(int32_t x, int32_t y1, int32_t y2) {
    for (int32_t y = y1; y < y2; ++y) plot(x, y);
}

void Canvas::vLineClipped(int32_t x, int32_t y1, int32_t y2) {
    if (x < clip.left || x >= clip.right) return;
    if (clipRun(clip.top, clip.bottom, y1, y2)) vLine(x, y1, y2);
}

void Canvas::fillRect(Rect r) {
    for (int32_t row = r.top; row < r.bottom; ++row) hLine(row, r.left, r.right);
}

void Canvas::fillRectClipped(Rect r) {
    const Rect visible = intersect(r, clip);
    if (!isEmpty(visible)) fillRect(visible);
}

// A rectangle one row high draws that row twice and no vertical runs. An empty
// one draws nothing: its edges would otherwise fall outside it.
void Canvas::frameRect(Rect r) {
    if (isEmpty(r)) return;
    hLine(r.top, r.left, r.right);
    hLine(r.bottom - 1, r.left, r.right);
    vLine(r.left, r.top + 1, r.bottom - 1);
    vLine(r.right - 1, r.top + 1, r.bottom - 1);
}

void Canvas::frameRectClipped(Rect r) {
    if (isEmpty(r)) return;
    hLineClipped(r.top, r.left, r.right);
    hLineClipped(r.bottom - 1, r.left, r.right);
    vLineClipped(r.left, r.top + 1, r.bottom - 1);
    vLineClipped(r.right - 1, r.top + 1, r.bottom - 1);
}

void Canvas::remapRect(Rect r, const uint8_t* table) {
    for (int32_t row = r.top; row < r.bottom; ++row) {
        for (int32_t column = r.left; column < r.right; ++column) {
            putPixelIndex(column, row, table[getPixelIndex(column, row)]);
        }
    }
}

}  // namespace graphics
