// Cuts the cells out of a sheet on which each cell is enclosed by a one-pixel
// frame of a reserved colour, with an optional hot spot marked on the frame.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

class Canvas;
class ImageList;

// One pass over one sheet. A frame's top-left corner is found as an L of three
// frame-coloured pixels (the corner, the one right of it, the one below it), so
// the inside of a cell must not show that shape. The top edge runs right and the
// left edge runs down from the corner while the pixels are frame-coloured; the
// cell is everything strictly inside. Cells come in the order of their corners:
// row by row from the top, left to right within a row. The sheet's pixels must
// outlive the extractor and every view nextCell hands out.
class CellExtractor {
public:
    int16_t scanX = 32766;  // the scan position: the last corner found
    int16_t scanY = -1;
    uint32_t frameColor = 0;   // in the sheet's raw pixel form
    Canvas* canvas = nullptr;  // over the sheet; null when its format has none

    // The start position makes the first step of the scan wrap to (0, 0).
    CellExtractor(const RasterInfo& sheet, uint32_t frameColor);
    ~CellExtractor();
    CellExtractor(const CellExtractor&) = delete;
    CellExtractor& operator=(const CellExtractor&) = delete;

    // The next cell as a view sharing the sheet's pixels and palette, with
    // transparent in its transparent field; false once no cell is left (and on
    // every call after that). Sheets narrower or lower than 2 pixels, and sheets
    // without a canvas, have no cells.
    bool nextCell(RasterInfo& out, uint8_t transparent);

    // As nextCell, with the hot spot: hotX is the distance from the cell's left
    // column to the first gap in the bottom frame edge, hotY from its top row to
    // the first gap in the right frame edge; an unbroken edge gives 0.
    bool nextImage(RasterImage& out, uint8_t transparent);

    // Up to maxCount cells as images with pixel memory of their own (tight pitch,
    // sharing the sheet's palette) in slots firstSlot, firstSlot + 1, ... of
    // list; returns how many were placed. result is Ok when the sheet has no
    // more cells or maxCount were placed; otherwise it says why the cells
    // stopped short: OutOfMemory, or LimitExceeded once the cells would
    // together take more than mostCopiedSheets times the sheet's pixels
    // (counting each cell with its frame). Frames may overlap (an edge that
    // runs on into another frame makes the cell larger), so a sheet whose
    // every pixel is frame-coloured makes a cell at every pixel, each nearly
    // the whole sheet: the bound keeps such a sheet from copying its square.
    int extractImages(ImageList& list, uint8_t transparent, int maxCount, ErrorCode& result, int firstSlot = 0);
    // As above, stopping short without saying why.
    int extractImages(ImageList& list, uint8_t transparent, int maxCount);

    // Real sheets have their cells side by side, copying each pixel once.
    static constexpr int64_t mostCopiedSheets = 4;

private:
    bool isFrame(int32_t x, int32_t y);
};

}  // namespace graphics
