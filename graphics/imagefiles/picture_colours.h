// The colours the picture writers store for an Indexed8 raster.
#pragma once

#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// The raster's own palette; else the colours of the program's window; else black.
void pictureColours(const RasterInfo& raster, ColourTriple (&colours)[256]);

}  // namespace graphics
