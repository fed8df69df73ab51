// The drawing surface interface shared by every pixel format, and the factory
// that makes the surface for a raster.
#pragma once

#include <cstdint>

#include "graphics/canvas/spans.h"
#include "graphics/core/fixed.h"
#include "graphics/core/raster_info.h"
#include "graphics/core/rect.h"

namespace graphics {

class GlyphSet;
class ColorRemapSet;
struct Polygon;

// A surface over one raster it does not own. Operations come in pairs: the plain
// form trusts its caller to keep every pixel inside the raster; the Clipped form
// accepts any position and touches only pixels inside clip. Colours come as a
// palette index, an Rgb555 value, three bytes blue-green-red, or raw (the pixel in
// the surface's own form). Nothing is reported: drawing has no failure path.
//
// Every operation except the pixel and colour primitives has a generic body here,
// written in terms of those primitives, so it works on every format; the
// concrete surfaces replace the ones that run every frame.
class Canvas {
public:
    RasterInfo raster;  // the pixels drawn into; rows top first, positive pitch
    Rect clip;          // limit of the Clipped operations; must lie inside raster

    // Draws into target's pixels; clip starts as the whole raster.
    explicit Canvas(const RasterInfo& target);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Frees the canvas object only, never the pixels or the palette.
    virtual ~Canvas();

    // Current drawing colour.
    virtual void setColorIndex(uint8_t index) = 0;
    virtual void setColor555(uint16_t value) = 0;
    virtual void setColorBgr(const uint8_t* bgr) = 0;
    virtual void setColorRaw(uint32_t value) = 0;
    virtual uint8_t getColorIndex() = 0;
    virtual uint16_t getColor555() = 0;
    virtual void getColorBgr(uint8_t* bgrOut) = 0;
    virtual uint32_t getColorRaw() = 0;

    // Single pixels. Clipped reads give 0 (three zero bytes) outside clip.
    virtual void plot(int32_t x, int32_t y) = 0;
    virtual void plotClipped(int32_t x, int32_t y);
    virtual void putPixelIndex(int32_t x, int32_t y, uint8_t index) = 0;
    virtual void putPixelIndexClipped(int32_t x, int32_t y, uint8_t index);
    virtual void putPixel555(int32_t x, int32_t y, uint16_t value) = 0;
    virtual void putPixel555Clipped(int32_t x, int32_t y, uint16_t value);
    virtual void putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) = 0;
    virtual void putPixelBgrClipped(int32_t x, int32_t y, const uint8_t* bgr);
    virtual void putPixelRaw(int32_t x, int32_t y, uint32_t value) = 0;
    virtual void putPixelRawClipped(int32_t x, int32_t y, uint32_t value);
    virtual uint8_t getPixelIndex(int32_t x, int32_t y) = 0;
    virtual uint8_t getPixelIndexClipped(int32_t x, int32_t y);
    virtual uint16_t getPixel555(int32_t x, int32_t y) = 0;
    virtual uint16_t getPixel555Clipped(int32_t x, int32_t y);
    virtual void getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) = 0;
    virtual void getPixelBgrClipped(int32_t x, int32_t y, uint8_t* bgrOut);
    virtual uint32_t getPixelRaw(int32_t x, int32_t y) = 0;
    virtual uint32_t getPixelRawClipped(int32_t x, int32_t y);

    // Runs x1 .. x2 - 1 (y1 .. y2 - 1) and rectangles in the current colour; an
    // empty run or rectangle draws nothing.
    virtual void hLine(int32_t y, int32_t x1, int32_t x2);
    virtual void hLineClipped(int32_t y, int32_t x1, int32_t x2);
    virtual void vLine(int32_t x, int32_t y1, int32_t y2);
    virtual void vLineClipped(int32_t x, int32_t y1, int32_t y2);
    virtual void fillRect(Rect r);
    virtual void fillRectClipped(Rect r);
    virtual void frameRect(Rect r);
    virtual void frameRectClipped(Rect r);
    // Each pixel's index i becomes table[i] (256 entries).
    virtual void remapRect(Rect r, const uint8_t* table);

    // End points in Fixed; the first pixel drawn is always the start point's.
    virtual void line(Fixed x1, Fixed y1, Fixed x2, Fixed y2);
    virtual void lineClipped(Fixed x1, Fixed y1, Fixed x2, Fixed y2);

    // One row x1 .. x2 - 1 of an affine-mapped Indexed8 texture; position is
    // advanced by step per pixel and left where the span ended.
    virtual void textureSpan(int32_t y, int32_t x1, int32_t x2, const RasterInfo& texture, TexCoord& position,
                             TexCoord step);

    // Images with their top-left pixel at (x, y); value 0 is skipped when the
    // image is transparent.
    virtual void drawIndexed8(const RasterInfo& image, int32_t x, int32_t y);
    virtual void drawIndexed8Clipped(const RasterInfo& image, int32_t x, int32_t y);
    virtual void drawRgb555(const RasterInfo& image, int32_t x, int32_t y);
    virtual void drawRgb555Clipped(const RasterInfo& image, int32_t x, int32_t y);
    virtual void drawBgr24(const RasterInfo& image, int32_t x, int32_t y);
    virtual void drawBgr24Clipped(const RasterInfo& image, int32_t x, int32_t y);
    virtual void drawRunPacked8(const RasterInfo& image, int32_t x, int32_t y);
    virtual void drawRunPacked8Clipped(const RasterInfo& image, int32_t x, int32_t y);

    // Copy the canvas area at (x, y) of the target's size into the target raster.
    virtual void readIndexed8Clipped(const RasterInfo& target, int32_t x, int32_t y);
    virtual void readIndexed8(const RasterInfo& target, int32_t x, int32_t y);
    virtual void readRgb555Clipped(const RasterInfo& target, int32_t x, int32_t y);
    virtual void readRgb555(const RasterInfo& target, int32_t x, int32_t y);
    virtual void readBgr24Clipped(const RasterInfo& target, int32_t x, int32_t y);
    virtual void readBgr24(const RasterInfo& target, int32_t x, int32_t y);

    // Text: (x, y) is on the base line; a newline (10) starts the next line.
    virtual void drawGlyph(uint8_t code, const GlyphSet& font, int32_t x, int32_t y);
    virtual void drawGlyphClipped(uint8_t code, const GlyphSet& font, int32_t x, int32_t y);
    virtual void drawText(const char* text, const GlyphSet& font, int32_t x, int32_t y);
    virtual void drawTextClipped(const char* text, const GlyphSet& font, int32_t x, int32_t y);

    // Remapped (source index i drawn as table[i]) and blended (pixel becomes
    // set[source][target]) Indexed8 images, and their per-row spans.
    virtual void drawRemapped(const RasterInfo& image, int32_t x, int32_t y, const uint8_t* table);
    virtual void remapSpan(const RowSpan& span, const uint8_t* table);
    virtual void drawBlended(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set);
    virtual void blendSpan(const RowSpan& span, const ColorRemapSet& set);

    // One target row of a scaled source, sampled nearest-neighbour.
    virtual void scaleSpanIndexed8(const ScaledSpan& span);
    virtual void scaleSpanRgb555(const ScaledSpan& span);
    virtual void scaleSpanBgr24(const ScaledSpan& span);
    virtual void scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table);
    virtual void scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet& set);

    // Dispatch by the image's (or target's) format; formats without an
    // operation draw or read nothing.
    void drawImage(const RasterInfo& image, int32_t x, int32_t y);
    void drawImageClipped(const RasterInfo& image, int32_t x, int32_t y);
    void readImage(const RasterInfo& target, int32_t x, int32_t y);
    void readImageClipped(const RasterInfo& target, int32_t x, int32_t y);
    // Indexed8 and RunPacked8 images only.
    void drawImageRemapped(const RasterInfo& image, int32_t x, int32_t y, const uint8_t* table);
    void drawImageRemappedClipped(const RasterInfo& image, int32_t x, int32_t y, const uint8_t* table);
    void drawImageBlended(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set);
    void drawImageBlendedClipped(const RasterInfo& image, int32_t x, int32_t y, const ColorRemapSet& set);
    // Stretched or shrunk to cover target, always clipped.
    void drawImageScaled(const RasterInfo& image, Rect target);
    void drawImageScaledRemapped(const RasterInfo& image, Rect target, const uint8_t* table);
    void drawImageScaledBlended(const RasterInfo& image, Rect target, const ColorRemapSet& set);
    // Convex polygons, clipped; fillPolygon leaves the polygon's colour set.
    void fillPolygon(const Polygon& polygon);
    void fillTexturedPolygon(const Polygon& polygon);
};

// A new surface drawing into raster's pixels (Indexed8, Rgb555 or Bgr24), or
// null for any other format or when the object cannot be allocated. The caller
// owns the canvas; the pixels and palette must outlive it.
Canvas* createCanvas(RasterInfo& raster);

}  // namespace graphics
