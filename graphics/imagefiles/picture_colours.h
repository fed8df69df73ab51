// The colours the picture writers store for an Indexed8 raster.
#pragma once

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// The raster's own palette; else the colours of the program's window (a
// program that draws with its window's colours saves them). With neither the
// picture has no colours to store: BadFormat with a reason, colours black.
ErrorCode pictureColours(const RasterInfo& raster, ColourTriple (&colours)[256]);

}  // namespace graphics
