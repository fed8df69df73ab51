// Sheets of framed cells drawn by the tests, in memory of exactly their size so
// that a read outside the pixels shows under the address sanitizer.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/core/raster_info.h"

namespace palette8_test {

constexpr uint8_t frameColour = 255;

struct Sheet {
    std::unique_ptr<uint8_t[]> bytes;
    graphics::RasterInfo info;

    Sheet(int width, int height, uint8_t fill = 0)
        : bytes(
              new uint8_t[static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0)]) {
        info = graphics::RasterInfo(graphics::PixelFormat::Indexed8, static_cast<int16_t>(width),
                                    static_cast<int16_t>(height));
        info.pixels = bytes.get();
        for (int i = 0; i < width * height; ++i) bytes[static_cast<size_t>(i)] = fill;
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Frees the pixels; views into them are dangling from here on.
    void release() {
        bytes.reset();
        info.pixels = nullptr;
    }

    uint8_t& at(int x, int y) { return bytes[static_cast<size_t>(y) * info.pitch + x]; }

    // The frame around a cell of width by height whose frame corner is at (x, y):
    // the frame covers columns x .. x + width + 1 and rows y .. y + height + 1.
    // The inside gets a pattern that never uses the frame colour.
    void frameCell(int x, int y, int width, int height) {
        for (int i = 0; i < width + 2; ++i) {
            at(x + i, y) = frameColour;
            at(x + i, y + height + 1) = frameColour;
        }
        for (int j = 0; j < height + 2; ++j) {
            at(x, y + j) = frameColour;
            at(x + width + 1, y + j) = frameColour;
        }
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) at(x + 1 + i, y + 1 + j) = static_cast<uint8_t>(1 + (i + 7 * j) % 200);
        }
    }
};

}  // namespace palette8_test
