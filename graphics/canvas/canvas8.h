// The 8-bit surface over Indexed8 pixels in memory, with direct versions of the
// operations that run every frame.
#pragma once

#include "graphics/canvas/canvas8_base.h"

namespace graphics {

class Canvas8 : public Canvas8Base {
public:
    using Canvas8Base::Canvas8Base;

    void plot(int32_t x, int32_t y) override;
    void putPixelIndex(int32_t x, int32_t y, uint8_t index) override;
    uint8_t getPixelIndex(int32_t x, int32_t y) override;

    void hLine(int32_t y, int32_t x1, int32_t x2) override;
    void vLine(int32_t x, int32_t y1, int32_t y2) override;
    void fillRect(Rect r) override;
    void remapRect(Rect r, const uint8_t* table) override;
    void line(Fixed x1, Fixed y1, Fixed x2, Fixed y2) override;

    void textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                     TexCoord step) override;

    void drawIndexed8(const RasterInfo& image, int32_t x, int32_t y) override;
    // Unpacks rows straight into the canvas, or copies a transparent image's
    // cached spans; zero pixels of a transparent image, in fill runs or
    // literals, leave the canvas as on every other path. Like every packed
    // draw it refuses images wider than rowBufferSize.
    void drawRunPacked8(const RasterInfo& image, int32_t x, int32_t y) override;
    // Transparent images seen before are drawn from their cached spans (see
    // run_spans.h), cut to the clip; the rest as on every canvas.
    void drawRunPacked8Clipped(const RasterInfo& image, int32_t x, int32_t y) override;

    void remapSpan(const RowSpan& span, const uint8_t* table) override;
    // Transparent images through a set whose tables lie in one block are drawn
    // from that block; everything else row by row through blendSpan.
    void drawBlended(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set) override;
    void blendSpan(const RowSpan& span, const ColorRemapSet& set) override;
    void scaleSpanIndexed8(const ScaledSpan& span) override;
    void scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) override;
    void scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet& set) override;

private:
    uint8_t* pixelAt(int32_t x, int32_t y) const { return raster.pixels + static_cast<intptr_t>(y) * raster.pitch + x; }
};

}  // namespace graphics
