// Colour model of an indexed surface: the colour is a palette index, and other
// colour forms go through the raster's palette.
#pragma once

#include "graphics/canvas/canvas.h"

namespace graphics {

// Without a palette on the raster, conversions that need one do nothing or give 0.
// getPixelBgr goes through the pixel's 15-bit colour, so its low three bits per
// byte are 0, whereas getColorBgr gives the palette's exact triple.
class Canvas8Base : public Canvas {
public:
    uint8_t color = 0;

    using Canvas::Canvas;

    void setColorIndex(uint8_t index) override;
    void setColor555(uint16_t value) override;
    void setColorBgr(const uint8_t* bgr) override;
    void setColorRaw(uint32_t value) override;
    uint8_t getColorIndex() override;
    uint16_t getColor555() override;
    void getColorBgr(uint8_t* bgrOut) override;
    uint32_t getColorRaw() override;

    // Every non-index put costs one nearest-colour lookup.
    void putPixel555(int32_t x, int32_t y, uint16_t value) override;
    void putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) override;
    void putPixelRaw(int32_t x, int32_t y, uint32_t value) override;
    uint16_t getPixel555(int32_t x, int32_t y) override;
    void getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) override;
    uint32_t getPixelRaw(int32_t x, int32_t y) override;
};

}  // namespace graphics
