// The direct operations the 16- and 24-bit surfaces share, written once over
// the pixel type: runs and fills, the indexed and native image draws and the
// remapped, scaled and texture spans.
#pragma once

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/direct_pixels.h"

namespace graphics {

// Base is the surface's colour model, whose color Px::ofColour turns into a
// pixel value. Indexed sources (images, textures, spans) take their colours
// from the source palette: the image's or texture's own, else the canvas
// raster's; for spans the span's palette. Without one they draw nothing.
template <typename Base, typename Px>
class DirectCanvas : public Base {
public:
    using Base::Base;

    void plot(int32_t x, int32_t y) override;

    void hLine(int32_t y, int32_t x1, int32_t x2) override;
    void vLine(int32_t x, int32_t y1, int32_t y2) override;
    void fillRect(Rect r) override;

    void textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                     TexCoord step) override;

    void drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) override;

    void remapSpan(const RowSpan& span, const uint8_t* table) override;
    void scaleSpanIndexed8(const ScaledSpan& span) override;
    void scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) override;

protected:
    uint8_t* pixelAt(int32_t x, int32_t y) const {
        return this->raster.pixels + static_cast<intptr_t>(y) * this->raster.pitch +
               Px::bytes * static_cast<intptr_t>(x);
    }

    // An image in the surface's own pixel format, row by row.
    void drawNativeImage(const RasterInfo& image, int32_t x, int32_t y) {
        if (image.width <= 0 || image.height <= 0) return;
        uint8_t* target = pixelAt(x, y);
        const uint8_t* source = image.pixels;
        const bool transparent = image.transparent != 0;
        for (int32_t i = 0; i < image.height; ++i, target += this->raster.pitch, source += image.pitch) {
            copyNativeRow<Px>(target, source, image.width, transparent);
        }
    }

private:
    const Palette* sourcePalette(const RasterInfo& source) const {
        return source.palette != nullptr ? source.palette : this->raster.palette;
    }
};

}  // namespace graphics
