// Drawing and writing blokspin's test artwork.
#include "test_artwork.h"

#include <algorithm>
#include <vector>

#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_file.h"

namespace blokspin_test {
namespace {

using graphics::ColourTriple;
using graphics::RasterInfo;

// Texels per side. With the one-pixel frame on both sides and a four-pixel gap, cells repeat every
// 70 pixels, across and down.
constexpr int cellSize = 64;
constexpr int cellStride = cellSize + 2 + 4;  // frame on both sides and a gap
constexpr uint8_t frame = 255;

// Shade 31 gives the full level and shade 0 still keeps 8/39 of it, so a level of 255 runs from 52
// to 255 and no hue fades to black.
uint8_t scaled(int level, int shade) { return static_cast<uint8_t>(level * (shade + 8) / (shadeCount + 7)); }

graphics::Palette artworkPalette() {
    // Each face a hue of its own, light to dark; the background a night blue.
    const int hues[6][3] = {{255, 80, 60},  {90, 230, 90},  {80, 130, 255},
                            {250, 220, 70}, {230, 90, 230}, {70, 220, 230}};
    ColourTriple colours[256];
    for (int face = 0; face < 6; ++face) {
        for (int s = 0; s < shadeCount; ++s) {
            const int* hue = hues[face];
            // The triple is filled in the reverse of the hue table's order, third number first.
            colours[faceShades(face) + s] = ColourTriple{scaled(hue[2], s), scaled(hue[1], s), scaled(hue[0], s)};
        }
    }
    for (int s = 0; s < shadeCount; ++s) {
        colours[backgroundShades + s] = ColourTriple{static_cast<uint8_t>(60 + s * 5), static_cast<uint8_t>(20 + s * 3),
                                                     static_cast<uint8_t>(10 + s * 2)};
    }
    colours[frame] = ColourTriple{255, 255, 255};
    graphics::Palette palette;
    palette.setColours(colours, 0, 256);
    return palette;
}

// A bevelled tile with a checker inside, in face's shades; the pattern never
// uses the frame colour.
uint8_t texel(int face, int x, int y) {
    // Distance to the nearest side, 0 on the rim and 31 in the middle; values below 4 form the
    // bevel.
    const int edge = std::min(std::min(x, y), std::min(cellSize - 1 - x, cellSize - 1 - y));
    int shade = 0;
    if (edge < 4) {
        shade = (x < y) == (x < cellSize - 1 - y) ? 31 - edge : 6 + edge;  // lit top-left, shaded bottom-right
    } else {
        // Squares of 8 texels alternate between a ramp falling from 22 and one rising from 14. The
        // contrast flips on the way: 22 against 14 near the top left, 15 against 21 near the
        // bottom right. Both stay within a face's 32 shades.
        shade = (((x / 8) + (y / 8)) & 1) ? 22 - (x + y) / 16 : 14 + (x + y) / 16;
    }
    return static_cast<uint8_t>(faceShades(face) + shade);
}

bool save(const std::string& path, std::vector<uint8_t>& pixels, int width, int height, graphics::Palette& palette) {
    RasterInfo raster(pixels.data(), graphics::PixelFormat::Indexed8, 0, static_cast<int16_t>(width),
                      static_cast<int16_t>(height));
    // The raster takes just the palette's address, so the palette has to outlive the write.
    raster.palette = &palette;
    return graphics::saveImageFile(path.c_str(), raster) == graphics::ErrorCode::Ok;
}

}  // namespace

bool writeTextureSheet(const std::string& folder, int cellCount) {
    const int columns = 3;
    const int width = columns * cellStride;
    // Rows are rounded up: 6 cells need 2 rows and a height of 141, 7 cells need 3 rows and 211.
    // One spare line follows the last row.
    const int height = ((cellCount + columns - 1) / columns) * cellStride + 1;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    auto at = [&](int x, int y) -> uint8_t& { return pixels[static_cast<size_t>(y) * width + x]; };
    for (int cell = 0; cell < cellCount; ++cell) {
        const int left = (cell % columns) * cellStride;
        const int top = (cell / columns) * cellStride;
        // The frame lies at offsets 0 and 65 of the cell, which leaves 1 to 64 for the texels.
        for (int i = 0; i < cellSize + 2; ++i) {
            at(left + i, top) = at(left + i, top + cellSize + 1) = frame;
            at(left, top + i) = at(left + cellSize + 1, top + i) = frame;
        }
        for (int y = 0; y < cellSize; ++y) {
            // From the seventh cell on the faces repeat; a face number of 6 would run into the
            // background's shades.
            for (int x = 0; x < cellSize; ++x) at(left + 1 + x, top + 1 + y) = texel(cell % 6, x, y);
        }
    }
    graphics::Palette palette = artworkPalette();
    return save(folder + "/tmaps.pcx", pixels, width, height, palette);
}

bool writeBackground(const std::string& folder, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from shade 0 in the top row to 31 in the bottom row; the max avoids dividing by
            // zero when the picture is one row high.
            int shade = y * (shadeCount - 1) / std::max(1, height - 1);
            // Capped at 31, so that a grid line low in the picture (28 + 6) does not leave the
            // background's range.
            if ((x % 32 == 0) || (y % 32 == 0)) shade = std::min(shadeCount - 1, shade + 6);  // a faint grid
            pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(backgroundShades + shade);
        }
    }
    graphics::Palette palette = artworkPalette();
    return save(folder + "/texback.pcx", pixels, width, height, palette);
}

}  // namespace blokspin_test
