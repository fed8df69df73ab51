// Framed cell sheets.
#include "tools/artgen/cell_sheet.h"

#include <algorithm>

namespace artgen {

// Measures first and draws second: one pass over the cells finds each row's tallest cell and the
// widest row, the sheet is made to that size, and a second pass draws frames, hot spot marks and
// pixels. Both passes must use the same spacing, or cells run off the sheet. Columns must be above
// 0, since the row loop advances by it; no cells give a sheet of 1 by 1.
IndexedPicture layoutSheet(const std::vector<IndexedPicture>& cells, int columns) {
    // Each framed cell takes its size plus 2, and one pixel of gap follows it.
    std::vector<int> rowHeights;
    int sheetWidth = 1;
    for (size_t first = 0; first < cells.size(); first += static_cast<size_t>(columns)) {
        int rowWidth = 1, rowHeight = 0;
        for (size_t i = first; i < std::min(cells.size(), first + columns); ++i) {
            // Two frame pixels and the gap after them: a lone cell 10 wide gives 1 + 13 = 14, with
            // its frame on columns 1 to 12.
            rowWidth += cells[i].width + 3;
            rowHeight = std::max(rowHeight, cells[i].height);
        }
        sheetWidth = std::max(sheetWidth, rowWidth);
        rowHeights.push_back(rowHeight);
    }
    int sheetHeight = 1;
    for (int h : rowHeights) sheetHeight += h + 3;
    IndexedPicture sheet(sheetWidth, sheetHeight);
    int top = 1;
    for (size_t row = 0; row < rowHeights.size(); ++row) {
        int left = 1;
        for (size_t i = row * columns; i < std::min(cells.size(), (row + 1) * columns); ++i) {
            const IndexedPicture& cell = cells[i];
            const int right = left + cell.width + 1, bottom = top + cell.height + 1;
            for (int x = left; x <= right; ++x) sheet.at(x, top) = sheet.at(x, bottom) = sheetFrameColour;
            for (int y = top; y <= bottom; ++y) sheet.at(left, y) = sheet.at(right, y) = sheetFrameColour;
            // Cut after the frame is drawn, which would otherwise cover the mark.
            if (cell.hotX > 0) sheet.at(left + 1 + cell.hotX, bottom) = 0;
            if (cell.hotY > 0) sheet.at(right, top + 1 + cell.hotY) = 0;
            for (int y = 0; y < cell.height; ++y) {
                std::copy_n(&cell.pixels[static_cast<size_t>(y) * cell.width], cell.width,
                            &sheet.at(left + 1, top + 1 + y));
            }
            left = right + 2;
        }
        top += rowHeights[row] + 3;
    }
    return sheet;
}

}  // namespace artgen
