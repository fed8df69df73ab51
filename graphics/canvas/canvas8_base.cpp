// Colour conversions of the indexed surface through its raster's palette.
#include "graphics/canvas/canvas8_base.h"

#include "graphics/canvas/colour_forms.h"

namespace graphics {

void Canvas8Base::setColorIndex(uint8_t index) { color = index; }

// The nearest-colour search runs once here and its index is kept, so later drawing in the current
// colour needs no further search. Without a palette the old index stays.
void Canvas8Base::setColor555(uint16_t value) {
    if (raster.palette) color = nearestIndex(*raster.palette, value);
}

void Canvas8Base::setColorBgr(const uint8_t* bgr) {
    if (raster.palette) color = nearestIndex(*raster.palette, toTriple(bgr));
}

// A raw value is the index itself, so no palette is needed; only the low 8 bits count, and 0x1FF
// selects index 0xFF.
void Canvas8Base::setColorRaw(uint32_t value) { color = static_cast<uint8_t>(value); }

uint8_t Canvas8Base::getColorIndex() { return color; }

uint16_t Canvas8Base::getColor555() { return raster.palette ? raster.palette->colours555[color] : 0; }

void Canvas8Base::getColorBgr(uint8_t* bgrOut) {
    // Without a palette bgrOut is not written, so the caller's three bytes keep what they held.
    if (raster.palette) storeTriple(raster.palette->colours[color], bgrOut);
}

uint32_t Canvas8Base::getColorRaw() { return color; }

void Canvas8Base::putPixel555(int32_t x, int32_t y, uint16_t value) {
    // The index found goes straight to putPixelIndex and does not become the current colour.
    if (raster.palette) putPixelIndex(x, y, nearestIndex(*raster.palette, value));
}

void Canvas8Base::putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) {
    if (raster.palette) putPixelIndex(x, y, nearestIndex(*raster.palette, toTriple(bgr)));
}

void Canvas8Base::putPixelRaw(int32_t x, int32_t y, uint32_t value) {
    putPixelIndex(x, y, static_cast<uint8_t>(value));
}

uint16_t Canvas8Base::getPixel555(int32_t x, int32_t y) {
    return raster.palette ? raster.palette->colours555[getPixelIndex(x, y)] : 0;
}

void Canvas8Base::getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) {
    // The palette is tested here as well as in getPixel555, whose 0 for a missing palette would
    // otherwise be written to bgrOut as black.
    if (raster.palette) storeTriple(fromRgb555(getPixel555(x, y)), bgrOut);
}

uint32_t Canvas8Base::getPixelRaw(int32_t x, int32_t y) { return getPixelIndex(x, y); }

}  // namespace graphics
