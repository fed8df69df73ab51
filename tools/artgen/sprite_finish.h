// Finishing touches for full-colour sprites before they are reduced to 8 bits.
#pragma once

#include "tools/artgen/colour_image.h"

namespace artgen {

// Makes every pixel at least half covered fully opaque and clears the rest, the
// way the 8-bit sprite will show it.
void hardenEdges(ColourImage& img);
// Puts a one-pixel rim of colour round the opaque shape (on its transparent
// neighbours), which keeps small sprites readable over any background.
void addOutline(ColourImage& img, Rgb colour);
// Pads the picture by margin transparent pixels on every side.
ColourImage padded(const ColourImage& img, int margin);

}  // namespace artgen
