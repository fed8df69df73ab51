// Font sheets drawn by the tests: glyph cells inside one-pixel frames, laid out
// in rows, with the baseline marked by a gap in the first frame's right edge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/core/raster_info.h"

namespace testing_support {

constexpr uint8_t fontFrameColour = 255;

// Glyph k's pixel (x, y): 0 (transparent) on a diagonal pattern, else 10 + k,
// so that every glyph's pixels tell which glyph drew them.
inline uint8_t glyphPixel(int k, int x, int y) { return (x + 2 * y) % 3 == 0 ? 0 : static_cast<uint8_t>(10 + k); }

struct GlyphSize {
    int width;
    int height;
};

// A sheet with the glyphs in rows of perRow cells; each cell is framed and
// followed by a blank column and row, so no frame touches another.
class FontSheet {
public:
    FontSheet(const std::vector<GlyphSize>& glyphs, int baseline, int perRow) : glyphs_(glyphs) {
        int width = 1;
        int height = 1;
        int rowHeight = 0;
        int x = 1;
        int y = 1;
        for (size_t k = 0; k < glyphs.size(); ++k) {
            if (k > 0 && k % static_cast<size_t>(perRow) == 0) {
                x = 1;
                y += rowHeight + 3;
                rowHeight = 0;
            }
            origins_.push_back({x + 1, y + 1});
            x += glyphs[k].width + 3;
            rowHeight = std::max(rowHeight, glyphs[k].height);
            width = std::max(width, x + 1);
            height = std::max(height, y + rowHeight + 3);
        }
        sheet_ = graphics::RasterInfo(graphics::PixelFormat::Indexed8, static_cast<int16_t>(width),
                                      static_cast<int16_t>(height));
        bytes_.assign(static_cast<size_t>(sheet_.size), 0);
        sheet_.pixels = bytes_.data();
        for (size_t k = 0; k < glyphs.size(); ++k) drawCell(static_cast<int>(k), k == 0 ? baseline : -1);
    }
    FontSheet(const FontSheet&) = delete;
    FontSheet& operator=(const FontSheet&) = delete;

    graphics::RasterInfo& sheet() { return sheet_; }

private:
    struct Origin {
        int x;
        int y;
    };

    void drawCell(int k, int baselineGap) {
        const auto [cx, cy] = origins_[static_cast<size_t>(k)];
        const int w = glyphs_[static_cast<size_t>(k)].width;
        const int h = glyphs_[static_cast<size_t>(k)].height;
        for (int i = cx - 1; i <= cx + w; ++i) {
            at(i, cy - 1) = fontFrameColour;
            at(i, cy + h) = fontFrameColour;
        }
        for (int j = cy - 1; j <= cy + h; ++j) {
            at(cx - 1, j) = fontFrameColour;
            at(cx + w, j) = fontFrameColour;
        }
        if (baselineGap >= 0) at(cx + w, cy + baselineGap) = 0;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) at(cx + i, cy + j) = glyphPixel(k, i, j);
        }
    }

    uint8_t& at(int x, int y) { return bytes_[static_cast<size_t>(y) * static_cast<size_t>(sheet_.pitch) + x]; }

    std::vector<GlyphSize> glyphs_;
    std::vector<Origin> origins_;
    std::vector<uint8_t> bytes_;
    graphics::RasterInfo sheet_;
};

}  // namespace testing_support
