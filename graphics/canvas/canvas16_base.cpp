// Colour conversions of the 16-bit surface: Rgb555 is native, indices go
// through the raster's palette.
#include "graphics/canvas/canvas16_base.h"

#include "graphics/canvas/colour_forms.h"

namespace graphics {

void Canvas16Base::setColorIndex(uint8_t index) {
    // Without a palette the previous colour stays in force; it is not reset to 0.
    if (raster.palette) color = raster.palette->colours555[index];
}

void Canvas16Base::setColor555(uint16_t value) { color = value; }

void Canvas16Base::setColorBgr(const uint8_t* bgr) { color = toRgb555(toTriple(bgr)); }

// Keeps the low 16 bits unmasked, top bit included: 0x1234FFFF is stored as 0xFFFF.
void Canvas16Base::setColorRaw(uint32_t value) { color = static_cast<uint16_t>(value); }

// Only the Rgb555 value is kept, not the index it came from, so two palette entries with equal
// values cannot be told apart here and the result may differ from the index last set.
uint8_t Canvas16Base::getColorIndex() { return raster.palette ? nearestIndex(*raster.palette, color) : 0; }

uint16_t Canvas16Base::getColor555() { return color; }

void Canvas16Base::getColorBgr(uint8_t* bgrOut) { storeTriple(fromRgb555(color), bgrOut); }

uint32_t Canvas16Base::getColorRaw() { return color; }

void Canvas16Base::putPixelIndex(int32_t x, int32_t y, uint8_t index) {
    // Goes to the concrete surface's store with the converted value, leaving the current colour
    // untouched.
    if (raster.palette) putPixel555(x, y, raster.palette->colours555[index]);
}

void Canvas16Base::putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) { putPixel555(x, y, toRgb555(toTriple(bgr))); }

void Canvas16Base::putPixelRaw(int32_t x, int32_t y, uint32_t value) {
    putPixel555(x, y, static_cast<uint16_t>(value));
}

uint8_t Canvas16Base::getPixelIndex(int32_t x, int32_t y) {
    // The palette is tested first, so without one the pixel is never read.
    return raster.palette ? nearestIndex(*raster.palette, getPixel555(x, y)) : 0;
}

void Canvas16Base::getPixelBgr(int32_t x, int32_t y, uint8_t* bgrOut) {
    storeTriple(fromRgb555(getPixel555(x, y)), bgrOut);
}

uint32_t Canvas16Base::getPixelRaw(int32_t x, int32_t y) { return getPixel555(x, y); }

}  // namespace graphics
