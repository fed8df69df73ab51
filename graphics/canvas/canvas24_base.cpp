// Colour conversions of the 24-bit surface: blue-green-red bytes are native,
// indices go through the raster's palette.
#include "graphics/canvas/canvas24_base.h"

#include "graphics/canvas/colour_forms.h"

namespace graphics {

namespace {

// The casts drop everything above each byte, so byte 3 has no effect: 0xAA112233 gives blue 0x33,
// green 0x22, red 0x11.
ColourTriple tripleOf(uint32_t raw) {
    return ColourTriple{static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8), static_cast<uint8_t>(raw >> 16)};
}

// The colour bytes of raw replaced by c; byte 3 is kept.
uint32_t withTriple(uint32_t raw, ColourTriple c) {
    // Inverse of tripleOf for the low three bytes: raw 0xAA000000 with red 0x11, green 0x22, blue
    // 0x33 gives 0xAA112233.
    return (raw & 0xFF000000u) | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
}

}  // namespace

void Canvas24Base::setColorIndex(uint8_t index) {
    // Uses the palette's full triple rather than its Rgb555 form, so no colour bits are lost.
    if (raster.palette) color = withTriple(color, raster.palette->colours[index]);
}

void Canvas24Base::setColor555(uint16_t value) { color = withTriple(color, fromRgb555(value)); }

void Canvas24Base::setColorBgr(const uint8_t* bgr) { color = withTriple(color, toTriple(bgr)); }

// The one setter that replaces byte 3; the others carry it along through withTriple. After
// 0xAA112233, setting bytes 1, 2, 3 leaves 0xAA030201.
void Canvas24Base::setColorRaw(uint32_t value) { color = value; }

uint8_t Canvas24Base::getColorIndex() { return raster.palette ? nearestIndex(*raster.palette, tripleOf(color)) : 0; }

uint16_t Canvas24Base::getColor555() { return toRgb555(tripleOf(color)); }

void Canvas24Base::getColorBgr(uint8_t* bgrOut) { storeTriple(tripleOf(color), bgrOut); }

uint32_t Canvas24Base::getColorRaw() { return color; }

void Canvas24Base::putPixelIndex(int32_t x, int32_t y, uint8_t index) {
    if (raster.palette) {
        uint8_t bgr[3];
        storeTriple(raster.palette->colours[index], bgr);
        putPixelBgr(x, y, bgr);
    }
}

void Canvas24Base::putPixel555(int32_t x, int32_t y, uint16_t value) {
    uint8_t bgr[3];
    storeTriple(fromRgb555(value), bgr);
    putPixelBgr(x, y, bgr);
}

void Canvas24Base::putPixelRaw(int32_t x, int32_t y, uint32_t value) {
    uint8_t bgr[3];
    // Byte 3 of value is dropped here, since a pixel has room for three bytes only.
    storeTriple(tripleOf(value), bgr);
    putPixelBgr(x, y, bgr);
}

ColourTriple Canvas24Base::pixelTriple(int32_t x, int32_t y) {
    uint8_t bgr[3];
    getPixelBgr(x, y, bgr);
    return toTriple(bgr);
}

uint8_t Canvas24Base::getPixelIndex(int32_t x, int32_t y) {
    // Returns before pixelTriple, so the pixel is not read when there is nothing to match it
    // against.
    if (!raster.palette) return 0;
    return nearestIndex(*raster.palette, pixelTriple(x, y));
}

uint16_t Canvas24Base::getPixel555(int32_t x, int32_t y) { return toRgb555(pixelTriple(x, y)); }

// Starting from 0 makes byte 3 of the result 0, unlike getColorRaw, which returns whatever byte 3
// the colour holds.
uint32_t Canvas24Base::getPixelRaw(int32_t x, int32_t y) { return withTriple(0, pixelTriple(x, y)); }

}  // namespace graphics
