// Flood fills: the 4-connected region around a pixel, painted in the canvas's
// current colour, on every surface.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/core/error_code.h"

namespace graphics {

// Paints the 4-connected region of pixels that have the raw colour of pixel
// (x, y) (getPixelRaw) with the current colour. floodFill works inside the
// raster, floodFillClipped inside clip; a start outside them, or a region
// already in the current colour, changes nothing.
//
// No recursion: runs of pixels are filled row by row from a stack of fixed
// size; should it ever fill up, the fill finishes by sweeping the area for
// region pixels next to filled ones. Extra memory: the stack
// (floodFillStackBytes) and one bit per pixel of the area (raster or clip),
// rows rounded up to 64 pixels, asked for as one block per call; when it
// cannot be had the result is OutOfMemory and nothing is drawn. Ok otherwise.
ErrorCode floodFill(Canvas& canvas, int32_t x, int32_t y);
ErrorCode floodFillClipped(Canvas& canvas, int32_t x, int32_t y);

// The same for the region of pixels whose raw colour is not border: it fills
// up to a border of that colour (or the area's edge). A start on the border
// colour changes nothing.
ErrorCode floodFillToBorder(Canvas& canvas, int32_t x, int32_t y, uint32_t border);
ErrorCode floodFillToBorderClipped(Canvas& canvas, int32_t x, int32_t y, uint32_t border);

// Bytes of the seed stack, whatever the area.
constexpr int32_t floodFillStackSeeds = 1024;
constexpr int32_t floodFillStackBytes = floodFillStackSeeds * 16;

}  // namespace graphics
