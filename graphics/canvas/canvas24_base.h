// Colour model of a 24-bit surface: the colour is three bytes blue, green, red;
// palette indices go through the raster's palette.
#pragma once

#include "graphics/canvas/canvas.h"
#include "graphics/core/palette.h"

namespace graphics {

// A concrete 24-bit surface supplies plot, putPixelBgr and getPixelBgr; every
// other primitive converts and calls those. Without a palette, index
// conversions do nothing or give 0.
class Canvas24Base : public Canvas {
public:
    // Bytes 0, 1, 2 are blue, green, red; byte 3 keeps what setColorRaw stored
    // there and is never drawn.
    uint32_t color = 0;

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
    void putPixel555(int32_t x, int32_t y, uint16_t value) override;
    void putPixelRaw(int32_t x, int32_t y, uint32_t value) override;
    uint8_t getPixelIndex(int32_t x, int32_t y) override;
    uint16_t getPixel555(int32_t x, int32_t y) override;
    uint32_t getPixelRaw(int32_t x, int32_t y) override;

private:
    ColourTriple pixelTriple(int32_t x, int32_t y);
};

}  // namespace graphics
