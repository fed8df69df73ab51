// Drawing for the fuzz targets: whatever a reader hands out is drawn clipped
// across the corners of small canvases of every depth, whole where it fits,
// and scaled, so that the drawing paths see hostile pictures too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "graphics/canvas/canvas.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/raster_info.h"
#include "graphics/core/rect.h"

namespace fuzzing {

constexpr int16_t canvasWidth = 48;
constexpr int16_t canvasHeight = 40;

// Touches the first and last byte of every row, so that a raster whose size
// does not match its pixels shows up under the sanitizers.
inline void touchRows(const graphics::RasterInfo& picture) {
    // Packed rows have no pitch; empty pictures have no rows to touch.
    if (picture.format == graphics::PixelFormat::RunPacked8 || picture.width <= 0) return;
    const ptrdiff_t rowBytes = graphics::bytesPerPixel(picture.format) * ptrdiff_t{picture.width};
    volatile uint8_t sum = 0;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
        sum = static_cast<uint8_t>(sum + row[0] + row[rowBytes - 1]);
    }
}

inline void drawOn(graphics::Canvas& canvas, const graphics::RasterInfo& picture) {
    using graphics::Rect;
    if (picture.width <= canvasWidth && picture.height <= canvasHeight) canvas.drawImage(picture, 0, 0);
    canvas.drawImageClipped(picture, -3, -2);
    canvas.drawImageClipped(picture, canvasWidth - 5, canvasHeight - 4);
    canvas.drawImageClipped(picture, -picture.width + 2, canvasHeight / 2);
    canvas.drawImageScaled(picture, Rect{-5, -7, canvasWidth + 5, canvasHeight - 9});
    canvas.drawImageScaled(picture, Rect{3, 2, 9, 30});
    if (picture.format == graphics::PixelFormat::Indexed8 || picture.format == graphics::PixelFormat::RunPacked8) {
        static uint8_t reverse[256];
        for (int i = 0; i < 256; ++i) reverse[i] = static_cast<uint8_t>(255 - i);
        canvas.drawImageRemappedClipped(picture, 7, -1, reverse);
    }
}

// Draws the picture onto an 8-, a 16- and a 24-bit canvas. Cells may be empty
// (a frame with nothing inside), and drawing them must be harmless too.
inline void drawEverywhere(const graphics::RasterInfo& picture) {
    if (picture.pixels == nullptr || picture.width < 0 || picture.height < 0) std::abort();
    touchRows(picture);
    static uint8_t pixels[canvasWidth * canvasHeight * 3];
    for (graphics::PixelFormat format :
         {graphics::PixelFormat::Indexed8, graphics::PixelFormat::Rgb555, graphics::PixelFormat::Bgr24}) {
        graphics::RasterInfo target(pixels, format, 0, canvasWidth, canvasHeight);
        std::unique_ptr<graphics::Canvas> canvas(graphics::createCanvas(target));
        if (canvas == nullptr) std::abort();
        drawOn(*canvas, picture);
    }
}

}  // namespace fuzzing

// While fuzzing, pictures are limited to 4 million pixels: a few bytes can
// claim the default limit's 128 million, and filling those at every turn
// slows the search a hundredfold without reaching other code. The regression
// replays in CTest keep the default.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    graphics::setLargestPicture(int64_t{1} << 22);
    return 0;
}
