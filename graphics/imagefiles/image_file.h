// Loading and saving still pictures; the codec is chosen by the file name's extension alone.
#pragma once

#include "graphics/core/error_code.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// Loads the picture into out, which needs no preparation. On success out owns
// new pixels (free with RasterInfo::freePixels) and, for an Indexed8 picture
// with a colour table, a new Palette (delete it). After any failure other than
// CannotOpenFile, out.pixels and out.palette are null.
ErrorCode loadImageFile(const char* name, RasterInfo& out);

// Saves the raster as PCX, BMP or PNG by the name's extension (PCX, BMP, DIB,
// RLE, PNG).
ErrorCode saveImageFile(const char* name, const RasterInfo& raster);

}  // namespace graphics
