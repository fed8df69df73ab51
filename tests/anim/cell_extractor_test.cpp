// CellExtractor: the corner scan and its order, edge walks, hot spots, sheets
// without cells, and extraction into an image list.
#include "graphics/anim/cell_extractor.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "sheet_fixture.h"
#include "support/bounded_child.h"
#include "support/build_features.h"
#include "support/failing_allocation.h"

namespace graphics {
namespace {

using palette8_test::frameColour;
using palette8_test::Sheet;

struct Cell {
    int x, y, width, height;
    bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "(" << c.x << "," << c.y << " " << c.width << "x" << c.height << ")";
}

Cell placeOf(const Sheet& sheet, const RasterInfo& view) {
    const auto offset = static_cast<int>(view.pixels - sheet.info.pixels);
    return {offset % sheet.info.pitch, offset / sheet.info.pitch, view.width, view.height};
}

// Every cell of the sheet, and a few calls past the end that must stay false.
std::vector<Cell> cellsOf(const Sheet& sheet) {
    CellExtractor extractor(sheet.info, frameColour);
    std::vector<Cell> cells;
    RasterInfo view;
    while (extractor.nextCell(view, 0)) {
        cells.push_back(placeOf(sheet, view));
        if (cells.size() > 1000) break;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(extractor.nextCell(view, 0)) << "call " << i << " after the end";
    }
    return cells;
}

TEST(CellExtractor, StartsWithTheScanBeforeTheFirstPixel) {
    Sheet sheet(8, 8);
    CellExtractor extractor(sheet.info, 7);
    EXPECT_EQ(extractor.scanX, 32766);
    EXPECT_EQ(extractor.scanY, -1);
    EXPECT_EQ(extractor.frameColor, 7u);
    EXPECT_NE(extractor.canvas, nullptr);
}

TEST(CellExtractor, CutsOneCellFramedAtTheTopLeftCorner) {
    Palette palette;
    Sheet sheet(7, 6);
    sheet.info.palette = &palette;
    sheet.frameCell(0, 0, 3, 2);
    CellExtractor extractor(sheet.info, frameColour);
    RasterInfo view;
    ASSERT_TRUE(extractor.nextCell(view, 1));
    EXPECT_EQ(placeOf(sheet, view), (Cell{1, 1, 3, 2}));
    EXPECT_EQ(view.pitch, sheet.info.pitch);
    EXPECT_EQ(view.palette, &palette);
    EXPECT_EQ(view.transparent, 1);
    EXPECT_EQ(view.format, PixelFormat::Indexed8);
    EXPECT_EQ(extractor.scanX, 0);
    EXPECT_EQ(extractor.scanY, 0);
    EXPECT_FALSE(extractor.nextCell(view, 1));
    EXPECT_FALSE(extractor.nextCell(view, 1));
}

TEST(CellExtractor, FindsCellsInTheOrderOfTheirCorners) {
    Sheet sheet(24, 16);
    sheet.frameCell(0, 1, 3, 2);   // left, corner on row 1
    sheet.frameCell(6, 1, 2, 3);   // right of it, same row
    sheet.frameCell(14, 0, 4, 4);  // further right, one row higher
    sheet.frameCell(2, 8, 5, 3);   // a second row of cells
    EXPECT_EQ(cellsOf(sheet), (std::vector<Cell>{{15, 1, 4, 4}, {1, 2, 3, 2}, {7, 2, 2, 3}, {3, 9, 5, 3}}));
}

TEST(CellExtractor, AFrameColouredPixelBelowTheCornerMakesTheCellTaller) {
    // A second frame starts right under the first: the first frame's left edge
    // seems to run on through the second one.
    Sheet sheet(6, 9);
    sheet.frameCell(0, 0, 3, 2);
    sheet.frameCell(0, 4, 3, 2);
    const std::vector<Cell> cells = cellsOf(sheet);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), (Cell{1, 1, 3, 6}));
    EXPECT_NE(std::find(cells.begin(), cells.end(), Cell{1, 5, 3, 2}), cells.end())
        << "the second frame is not found as a cell of its own";
}

TEST(CellExtractor, AFrameColouredPixelRightOfTheTopRightCornerMakesTheCellWider) {
    Sheet sheet(11, 5);
    sheet.frameCell(0, 0, 3, 2);
    sheet.frameCell(5, 0, 3, 2);
    const std::vector<Cell> cells = cellsOf(sheet);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), (Cell{1, 1, 8, 2}));
    EXPECT_NE(std::find(cells.begin(), cells.end(), Cell{6, 1, 3, 2}), cells.end())
        << "the second frame is not found as a cell of its own";
}

TEST(CellExtractor, HotSpotIsTheFirstGapInTheBottomAndRightEdges) {
    struct Case {
        const char* name;
        std::vector<int> bottomGaps;  // columns inside the cell
        std::vector<int> rightGaps;   // rows inside the cell
        int16_t hotX, hotY;
    };
    const Case cases[] = {
        {"unbroken", {}, {}, 0, 0},
        {"gap under the third column", {2}, {}, 2, 0},
        {"gap beside the second row", {}, {1}, 0, 1},
        {"gaps under the last column and beside the last row", {4}, {3}, 4, 3},
        {"the first of two gaps counts", {1, 3}, {2, 3}, 1, 2},
    };
    for (const Case& c : cases) {
        Sheet sheet(9, 8);
        sheet.frameCell(1, 1, 5, 4);
        for (int i : c.bottomGaps) sheet.at(2 + i, 6) = 0;
        for (int j : c.rightGaps) sheet.at(7, 2 + j) = 0;
        CellExtractor extractor(sheet.info, frameColour);
        RasterImage image;
        image.hotX = 99;
        image.hotY = 99;
        ASSERT_TRUE(extractor.nextImage(image, 0)) << c.name;
        EXPECT_EQ(placeOf(sheet, image), (Cell{2, 2, 5, 4})) << c.name;
        EXPECT_EQ(image.hotX, c.hotX) << c.name;
        EXPECT_EQ(image.hotY, c.hotY) << c.name;
        EXPECT_FALSE(extractor.nextImage(image, 0)) << c.name;
    }
}

TEST(CellExtractor, TinySheetsHaveNoCells) {
    // Every pixel frame-coloured: a scan that strays a pixel past a one-column or
    // one-row sheet would read outside it.
    const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {0, 0}, {0, 5}, {5, 0}, {1, 2}, {2, 1}};
    for (const auto& size : sizes) {
        Sheet sheet(size[0], size[1], frameColour);
        EXPECT_TRUE(cellsOf(sheet).empty()) << size[0] << "x" << size[1];
    }
}

TEST(CellExtractor, ASheetAllInTheFrameColourNeverReadsOutsideIt) {
    // Corners everywhere, edges that run to the sheet's borders, and calls on
    // after the end: all reads must stay inside the exact-size pixel memory.
    for (const auto& size : {std::pair{2, 2}, std::pair{5, 3}, std::pair{3, 7}}) {
        Sheet sheet(size.first, size.second, frameColour);
        const std::vector<Cell> cells = cellsOf(sheet);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), (Cell{1, 1, size.first - 2, size.second - 2}));
        CellExtractor extractor(sheet.info, frameColour);
        RasterImage image;
        while (extractor.nextImage(image, 0)) {
        }
    }
}

TEST(CellExtractor, AFormatWithoutACanvasHasNoCells) {
    Sheet sheet(8, 8, frameColour);
    sheet.info.format = PixelFormat::RunPacked8;
    CellExtractor extractor(sheet.info, frameColour);
    EXPECT_EQ(extractor.canvas, nullptr);
    RasterImage image;
    EXPECT_FALSE(extractor.nextCell(image, 0));
    EXPECT_FALSE(extractor.nextImage(image, 0));
    ImageList list;
    EXPECT_EQ(extractor.extractImages(list, 0, 10), 0);
    EXPECT_EQ(list.imageAt(0), nullptr);
}

TEST(CellExtractor, ACanvasThatCannotBeHadGivesNoCells) {
    Sheet sheet(8, 8);
    sheet.frameCell(0, 0, 3, 3);
    testing_support::failNothrowAllocationAfter(0);
    CellExtractor extractor(sheet.info, frameColour);
    testing_support::failNothrowAllocationAfter(-1);
    RasterInfo view;
    EXPECT_FALSE(extractor.nextCell(view, 0));
}

// Five cells in two rows, each with its own hot spot and inside pattern.
struct FiveCellSheet : Sheet {
    FiveCellSheet() : Sheet(30, 14) {
        frameCell(0, 0, 4, 3);
        frameCell(7, 0, 3, 3);
        frameCell(13, 0, 5, 4);
        frameCell(0, 8, 2, 2);
        frameCell(6, 8, 6, 3);
        at(1 + 1, 4) = 0;   // first cell: hotX 1
        at(11, 1 + 2) = 0;  // second cell: hotY 2
    }
};

TEST(CellExtractor, ExtractImagesStopsAtMaxCount) {
    FiveCellSheet sheet;
    CellExtractor extractor(sheet.info, frameColour);
    ImageList list(1);
    EXPECT_EQ(extractor.extractImages(list, 1, 2), 2);
    EXPECT_NE(list.imageAt(0), nullptr);
    EXPECT_NE(list.imageAt(1), nullptr);
    EXPECT_EQ(list.imageAt(2), nullptr);
    // The scan rests on the second cell's corner and goes on from there.
    EXPECT_EQ(extractor.scanX, 7);
    EXPECT_EQ(extractor.scanY, 0);
    RasterInfo view;
    ASSERT_TRUE(extractor.nextCell(view, 0));
    EXPECT_EQ(placeOf(sheet, view), (Cell{14, 1, 5, 4}));
}

TEST(CellExtractor, ExtractedImagesOwnTightCopiesOfTheirCells) {
    Palette palette;
    FiveCellSheet sheet;
    sheet.info.palette = &palette;
    std::vector<std::vector<uint8_t>> insides;
    {
        CellExtractor extractor(sheet.info, frameColour);
        RasterInfo view;
        while (extractor.nextCell(view, 0)) {
            std::vector<uint8_t> rows;
            for (int y = 0; y < view.height; ++y) {
                rows.insert(rows.end(), view.pixels + y * view.pitch, view.pixels + y * view.pitch + view.width);
            }
            insides.push_back(rows);
        }
    }
    ASSERT_EQ(insides.size(), 5u);

    ImageList list(2);
    {
        CellExtractor extractor(sheet.info, frameColour);
        EXPECT_EQ(extractor.extractImages(list, 1, 100), 5);
    }
    // The images must not depend on the sheet any more.
    sheet.release();
    const int16_t hotX[] = {1, 0, 0, 0, 0};
    const int16_t hotY[] = {0, 2, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const RasterImage* image = list.imageAt(i);
        ASSERT_NE(image, nullptr) << "image " << i;
        EXPECT_EQ(image->pitch, image->width) << "image " << i;
        EXPECT_EQ(image->transparent, 1) << "image " << i;
        EXPECT_EQ(image->palette, &palette) << "image " << i;
        EXPECT_EQ(image->hotX, hotX[i]) << "image " << i;
        EXPECT_EQ(image->hotY, hotY[i]) << "image " << i;
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + image->size), insides[static_cast<size_t>(i)])
            << "image " << i;
    }
    EXPECT_EQ(list.imageAt(5), nullptr);
}

TEST(CellExtractorBoundsDeathTest, ASheetAllOfFrameColourCopiesAFewSheetsAtMost) {
    SKIP_WITHOUT_PROCESSES();
    // Every pixel is a corner and every cell nearly the whole sheet: cut in
    // full, 1024 x 1024 pixels would copy some 270 GB. The cells stop at four
    // sheets' worth and say so.
    const testing_support::BoundedOutcome outcome = testing_support::runBounded(int64_t{96} << 20, 20, [] {
        Sheet sheet(1024, 1024, frameColour);
        CellExtractor extractor(sheet.info, frameColour);
        ImageList list;
        ErrorCode result = ErrorCode::Ok;
        const int placed = extractor.extractImages(list, 0, 32767, result);
        int64_t copied = 0;
        for (int i = 0; i < placed; ++i) copied += int64_t{list.imageAt(i)->width} * list.imageAt(i)->height;
        if (result != ErrorCode::LimitExceeded) return 1;
        if (placed < 1 || placed > 4 || copied > 4 * 1024 * 1024) return 2;
        return list.imageAt(placed) == nullptr ? 0 : 3;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

TEST(CellExtractorBounds, CellsSideBySideAreNeverStopped) {
    // Cells that fill their sheet edge to edge copy it once: far inside the bound.
    Sheet sheet(60, 30, 0);
    for (int y = 0; y + 5 <= 30; y += 6) {
        for (int x = 0; x + 5 <= 60; x += 6) sheet.frameCell(x, y, 3, 3);
    }
    CellExtractor extractor(sheet.info, frameColour);
    ImageList list;
    ErrorCode result = ErrorCode::LimitExceeded;
    EXPECT_EQ(extractor.extractImages(list, 0, 1000, result, 3), 50);
    EXPECT_EQ(result, ErrorCode::Ok);
    EXPECT_EQ(list.imageAt(2), nullptr);  // from the first slot asked for
    ASSERT_NE(list.imageAt(3), nullptr);
    EXPECT_EQ(list.imageAt(3)->width, 3);
}

}  // namespace
}  // namespace graphics
