// Colour model of a 16-bit surface: the colour is an Rgb555 value; palette
// indices go through the raster's palette.
#pragma once

#include "graphics/canvas/canvas.h"

namespace graphics {

// A concrete 16-bit surface supplies plot, putPixel555 and getPixel555; every
// other primitive converts and calls those. Without a palette, index
// conversions do nothing or give 0.
class Canvas16Base : public Canvas {
public:
    uint16_t color = 0;

    using Canvas::Canvas;

    void setColorIndex(uint8_t index) override;
    void setColor555(uint16_t value) override;
    void setColorBgr(const uint8_t* bgr) override;
    void setColorRaw(uint32_t value) override;
    uint8_t getColorIndex() override;
    uint16_t getColor555() override;
    void getColorBgr(uint8_t* bgrOut) override;
    uint32_t getColorRaw() override;

    void putPixelIndex(int32_t x, int32_t y, uint8_t index) override;
    void putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) override;
    void putPixelRaw(int32_t x, int32_t y, uint32_t value) override;
    uint8_t getPixelIndex(int32_t x, int32_t y) override;
    void getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) override;
    uint32_t getPixelRaw(int32_t x, int32_t y) override;
};

}  // namespace graphics
