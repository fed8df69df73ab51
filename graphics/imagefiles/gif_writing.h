// The pieces of a GIF file as the GIF writers put them together: the screen
// with a 256-colour global table, an image with its graphic control, the
// trailer. Shared by the GIF picture and animation writers.
#pragma once

#include <cstdint>

#include "graphics/core/byte_writer.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// Which version the header names: 89a is needed for graphic controls and
// application extensions.
void writeGifScreen(ByteWriter& writer, int16_t width, int16_t height, const ColourTriple (&colours)[256],
                    bool version89a);
// The application extension that makes viewers repeat the frames forever.
void writeGifLooping(ByteWriter& writer);

struct GifControl {
    uint16_t delay = 0;         // hundredths of a second
    uint8_t disposal = 0;       // GifDisposal's values
    int transparentIndex = -1;  // -1: none
};

// An Indexed8 raster as one image at (0, 0), with a graphic control before it
// when control is not null. False when the coding table could not be had.
bool writeGifImage(ByteWriter& writer, const RasterInfo& raster, const GifControl* control);
void writeGifTrailer(ByteWriter& writer);

}  // namespace graphics
