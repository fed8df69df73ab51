// The 24-bit surface over Bgr24 pixels (three bytes blue, green, red) in memory, with direct versions of the runs,
// fills, image draws and spans.
#pragma once

#include "graphics/canvas/canvas24_base.h"
#include "graphics/canvas/direct_canvas.h"

namespace graphics {

class Canvas24 : public DirectCanvas<Canvas24Base, Bgr24Pixels> {
public:
    using DirectCanvas::DirectCanvas;

    void putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) override;
    void getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) override;

    void drawBgr24(const RasterInfo& image, int32_t x, int32_t y) override;
};

}  // namespace graphics
