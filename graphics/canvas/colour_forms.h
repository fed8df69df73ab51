// Conversions between the colour forms of the canvas interface (index, Rgb555,
// three bytes blue-green-red), shared by the three colour models.
#pragma once

#include <cstdint>

#include "graphics/core/palette.h"

namespace graphics {

// Three bytes blue-green-red as a colour.
inline ColourTriple toTriple(const uint8_t* bgr) { return ColourTriple{bgr[0], bgr[1], bgr[2]}; }

// A colour as three bytes blue-green-red.
inline void storeTriple(ColourTriple c, uint8_t* bgrOut) {
    bgrOut[0] = c.blue;
    bgrOut[1] = c.green;
    bgrOut[2] = c.red;
}

// The palette's inverse table when it has one, else its nearest-colour search.
// The table is indexed by 15 bits; bit 15 of a stored value is not a colour.
inline uint8_t nearestIndex(const Palette& p, uint16_t value555) {
    return p.inverse ? p.inverse[value555 & 0x7FFF] : p.nearestColour555(value555, 0, 255);
}

inline uint8_t nearestIndex(const Palette& p, ColourTriple c) {
    return p.inverse ? p.inverse[toRgb555(c)] : p.nearestColour(c, 0, 255);
}

}  // namespace graphics
