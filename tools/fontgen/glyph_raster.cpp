// Strokes to pixels: design points are mapped onto cell pixels (rows through
// each size's table, columns one to one, one column in), then joined by
// Bresenham lines; bold sizes set the pixel to the right as well.
#include "tools/fontgen/glyph_raster.h"

#include <cmath>
#include <cstdlib>

#include "tools/fontgen/glyph_designs.h"

namespace fontgen {

namespace {

struct Cell {
    const FontSize& size;
    std::vector<uint8_t> rows;

    void set(int x, int y) {
        for (int dx = 0; dx <= (size.bold ? 1 : 0); ++dx) {
            const int column = x + dx;
            if (column >= 0 && column < 8 && y >= 0 && y < size.cellHeight) {
                rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> column);
            }
        }
    }

    void line(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            set(x0, y0);
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }
};

// A design row (possibly between two rows) as a cell row.
int cellRow(const FontSize& size, double row) {
    if (row <= 0) return static_cast<int>(std::floor(size.rowOf[0] + 0.5));
    if (row >= 8) return static_cast<int>(std::floor(size.rowOf[8] + 0.5));
    const int below = static_cast<int>(std::floor(row));
    const double t = row - below;
    const double mapped = size.rowOf[below] + t * (size.rowOf[below + 1] - size.rowOf[below]);
    return static_cast<int>(std::floor(mapped + 0.5));
}

// Draws strokes with design rows moved by rowOf(row) first.
template <typename RowMap>
void drawStrokes(Cell& cell, const char* strokes, RowMap rowMap) {
    const char* p = strokes;
    while (*p != 0) {
        while (*p == ' ') ++p;
        if (*p == 0) break;
        int lastX = 0;
        int lastY = 0;
        bool first = true;
        while (p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9') {
            const int x = 1 + (p[0] - '0');
            const int y = cellRow(cell.size, rowMap(p[1] - '0'));
            if (first) {
                cell.set(x, y);
                // A lone point of a tall size is a square dot.
                if (p[2] != '-' && cell.size.cellHeight > 8) cell.set(x, y - 1);
            } else {
                cell.line(lastX, lastY, x, y);
            }
            first = false;
            lastX = x;
            lastY = y;
            p += 2;
            if (*p == '-') ++p;
        }
        while (*p != 0 && *p != ' ') ++p;
    }
}

bool isCapital(uint8_t code) { return (code >= 'A' && code <= 'Z'); }

}  // namespace

const FontSize& size8x8() {
    static const FontSize size{"builtinFont8x8", 8, 7, false, {0, 1, 2, 3, 4, 5, 6, 7, 7}};
    return size;
}

const FontSize& size8x16() {
    static const FontSize size{"builtinFont8x16", 16, 13, true, {0, 2, 4, 6, 8, 10, 12, 14, 15}};
    return size;
}

std::vector<uint8_t> drawGlyph(const FontSize& size, uint8_t code) {
    const GlyphDesign design = glyphDesign(code);
    Cell cell{size, std::vector<uint8_t>(static_cast<size_t>(size.cellHeight), 0)};
    if (design.base == 0) {
        if (design.strokes == nullptr) return {};
        drawStrokes(cell, design.strokes, [](int row) { return static_cast<double>(row); });
        return cell.rows;
    }
    const GlyphDesign base = glyphDesign(design.base);
    const bool above = design.mark != Mark::Cedilla;
    const bool capital = isCapital(design.base);
    if (capital && above) {
        // Rows 1 .. 6 squeezed into 2 .. 6, leaving rows 0 .. 1 to the mark.
        drawStrokes(cell, base.strokes, [](int row) { return row < 1 ? row : 2 + (row - 1) * 0.8; });
    } else {
        drawStrokes(cell, base.strokes, [](int row) { return static_cast<double>(row); });
    }
    const double markTop = !above ? 0 : capital ? 0 : 1;
    drawStrokes(cell, markStrokes(design.mark), [markTop](int row) { return row + markTop; });
    return cell.rows;
}

}  // namespace fontgen
