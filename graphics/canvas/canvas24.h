// The 24-bit surface over Bgr24 pixels (three bytes blue, green, red) in memory, with direct versions of the runs,
// fills, image draws and spans.
#pragma once

#include "graphics/canvas/canvas24_base.h"

namespace graphics {

// Indexed sources (images, textures, spans) take their colours from the source
// palette: the image's or texture's own, else the canvas raster's; for spans
// the span's palette. Without one they draw nothing.
class Canvas24 : public Canvas24Base {
public:
    using Canvas24Base::Canvas24Base;

    void plot(int32_t x, int32_t y) override;
    void putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) override;
    void getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) override;

    void hLine(int32_t y, int32_t x1, int32_t x2) override;
    void vLine(int32_t x, int32_t y1, int32_t y2) override;
    void fillRect(Rect r) override;

    void textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                     TexCoord step) override;

    void drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) override;
    void drawBgr24(const RasterInfo& image, int32_t x, int32_t y) override;

    void remapSpan(const RowSpan& span, const uint8_t* table) override;
    void scaleSpanIndexed8(const ScaledSpan& span) override;
    void scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) override;

private:
    ColourTriple colourTriple() const;
    uint8_t* pixelAt(int32_t x, int32_t y) const {
        return raster.pixels + static_cast<intptr_t>(y) * raster.pitch + 3 * static_cast<intptr_t>(x);
    }
    const Palette* sourcePalette(const RasterInfo& source) const {
        return source.palette != nullptr ? source.palette : raster.palette;
    }
};

}  // namespace graphics
