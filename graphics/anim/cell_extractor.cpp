// The corner scan, edge walks and hot spot search of CellExtractor.
#include "graphics/anim/cell_extractor.h"

#include "graphics/canvas/canvas.h"
#include "graphics/core/image_list.h"

namespace graphics {

CellExtractor::CellExtractor(const RasterInfo& sheet, uint32_t frameColor_) : frameColor(frameColor_) {
    // The canvas keeps its own copy of the descriptor; no pixel memory is made.
    RasterInfo view = sheet;
    canvas = createCanvas(view);
}

CellExtractor::~CellExtractor() { delete canvas; }

bool CellExtractor::isFrame(int32_t x, int32_t y) { return canvas->getPixelRaw(x, y) == frameColor; }

bool CellExtractor::nextCell(RasterInfo& out, uint8_t transparent) {
    if (canvas == nullptr) {
        return false;
    }
    const RasterInfo& sheet = canvas->raster;
    const int32_t width = sheet.width;
    const int32_t height = sheet.height;
    // The corner test reads one pixel right of and one below the scan position,
    // so the scan covers columns 0 .. width - 2 and rows 0 .. height - 2 only. A
    // scan that has reached row height - 1 is finished: stepping on from there
    // would read below the sheet.
    if (width < 2 || height < 2 || sheet.pixels == nullptr || scanY >= height - 1) {
        return false;
    }
    int32_t x = scanX;
    int32_t y = scanY;
    for (;;) {
        ++x;
        if (x >= width - 1) {
            x = 0;
            ++y;
            if (y >= height - 1) {
                scanX = static_cast<int16_t>(x);
                scanY = static_cast<int16_t>(y);
                return false;
            }
        }
        if (isFrame(x, y) && isFrame(x + 1, y) && isFrame(x, y + 1)) {
            break;
        }
    }
    scanX = static_cast<int16_t>(x);
    scanY = static_cast<int16_t>(y);

    int32_t right = x + 2;
    while (right < width && isFrame(right, y)) {
        ++right;
    }
    int32_t bottom = y + 2;
    while (bottom < height && isFrame(x, bottom)) {
        ++bottom;
    }
    out = RasterInfo::subRaster(sheet, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
                                static_cast<int16_t>(right - x - 2), static_cast<int16_t>(bottom - y - 2));
    out.transparent = transparent;
    return true;
}

bool CellExtractor::nextImage(RasterImage& out, uint8_t transparent) {
    if (!nextCell(out, transparent)) {
        return false;
    }
    out.hotX = 0;
    out.hotY = 0;
    const int32_t cellX = scanX + 1;
    const int32_t cellY = scanY + 1;
    // The bottom edge lies on row cellY + height and the right edge on column
    // cellX + width; both are inside the sheet because the edge walks stopped there.
    for (int32_t i = 0; i < out.width; ++i) {
        if (!isFrame(cellX + i, cellY + out.height)) {
            out.hotX = static_cast<int16_t>(i);
            break;
        }
    }
    for (int32_t j = 0; j < out.height; ++j) {
        if (!isFrame(cellX + out.width, cellY + j)) {
            out.hotY = static_cast<int16_t>(j);
            break;
        }
    }
    return true;
}

int CellExtractor::extractImages(ImageList& list, uint8_t transparent, int maxCount, ErrorCode& result, int firstSlot) {
    result = ErrorCode::Ok;
    if (canvas == nullptr) return 0;
    int64_t allowed = mostCopiedSheets * canvas->raster.width * canvas->raster.height;
    int placed = 0;
    while (placed < maxCount) {
        RasterImage cell;
        if (!nextImage(cell, transparent)) break;
        // The frame counts too: walking its edges costs what copying it would.
        const int64_t cost = (int64_t{cell.width} + 2) * (int64_t{cell.height} + 2);
        if (cost > allowed) {
            result = ErrorCode::LimitExceeded;
            break;
        }
        allowed -= cost;
        const ErrorCode stored = list.setImage(cell, true, firstSlot + placed);
        if (stored != ErrorCode::Ok) {
            // A slot left without pixels is no image.
            list.releaseImage(firstSlot + placed);
            result = stored;
            break;
        }
        ++placed;
    }
    return placed;
}

int CellExtractor::extractImages(ImageList& list, uint8_t transparent, int maxCount) {
    ErrorCode ignored = ErrorCode::Ok;
    return extractImages(list, transparent, maxCount, ignored);
}

}  // namespace graphics
