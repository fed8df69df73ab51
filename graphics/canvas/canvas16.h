// The 16-bit surface over Rgb555 pixels (little-endian 16-bit words) in memory, with direct versions of the runs,
// fills, image draws and spans.
#pragma once

#include "graphics/canvas/canvas16_base.h"

namespace graphics {

// Indexed sources (images, textures, spans) take their colours from the source
// palette: the image's or texture's own, else the canvas raster's; for spans
// the span's palette. Without one they draw nothing.
class Canvas16 : public Canvas16Base {
public:
    using Canvas16Base::Canvas16Base;

    void plot(int32_t x, int32_t y) override;
    void putPixel555(int32_t x, int32_t y, uint16_t value) override;
    uint16_t getPixel555(int32_t x, int32_t y) override;

    void hLine(int32_t y, int32_t x1, int32_t x2) override;
    void vLine(int32_t x, int32_t y1, int32_t y2) override;
    void fillRect(Rect r) override;

    void textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                     TexCoord step) override;

    void drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) override;
    void drawRgb555(const RasterInfo& image, int32_t x, int32_t y) override;

    void remapSpan(const RowSpan& span, const uint8_t* table) override;
    void scaleSpanIndexed8(const ScaledSpan& span) override;
    void scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) override;

private:
    uint8_t* pixelAt(int32_t x, int32_t y) const {
        return raster.pixels + static_cast<intptr_t>(y) * raster.pitch + 2 * static_cast<intptr_t>(x);
    }
    const Palette* sourcePalette(const RasterInfo& source) const {
        return source.palette != nullptr ? source.palette : raster.palette;
    }
};

}  // namespace graphics
