// The colours of a PCX picture of 16 colours or fewer, which its header keeps:
// the 16-colour table, or for 4-colour pictures the CGA choices written there.
#pragma once

#include <cstdint>

#include "graphics/core/palette.h"

namespace graphics {

// Fills colours for a picture of bitsPerPixel bits in planes planes (1, 2 or 4
// bits and one plane; 1 bit and 2 to 4 planes) from its 128-byte header.
// Entries past the picture's colours are black.
void pcxHeaderColours(const uint8_t* header, int bitsPerPixel, int planes, ColourTriple (&colours)[256]);

}  // namespace graphics
