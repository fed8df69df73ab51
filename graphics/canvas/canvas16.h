// The 16-bit surface over Rgb555 pixels (little-endian 16-bit words) in memory, with direct versions of the runs,
// fills, image draws and spans.
#pragma once

#include "graphics/canvas/canvas16_base.h"
#include "graphics/canvas/direct_canvas.h"

namespace graphics {

class Canvas16 : public DirectCanvas<Canvas16Base, Rgb555Pixels> {
public:
    using DirectCanvas::DirectCanvas;

    void putPixel555(int32_t x, int32_t y, uint16_t value) override;
    uint16_t getPixel555(int32_t x, int32_t y) override;

    void drawRgb555(const RasterInfo& image, int32_t x, int32_t y) override;
};

}  // namespace graphics
