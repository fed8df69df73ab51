// Reducing 16- and 24-bit pictures to 8-bit ones: choosing a colour table for a
// picture and mapping its pixels onto a colour table with error diffusion.
#pragma once

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// Chooses up to colourCount colours for a Bgr24 or Rgb555 picture and maps its
// pixels to them with Floyd-Steinberg error diffusion. out becomes a new Indexed8
// picture of the same size whose new Palette holds the colours in entries
// firstEntry.. and black everywhere else; the caller frees out.pixels with
// RasterInfo::freePixels and out.palette with delete. A picture with no more than
// colourCount distinct colours comes back exact.
// Fails, leaving out untouched, with BadFormat for other pixel formats or a bad
// descriptor, LimitExceeded when the entries do not fit in 0..255, OutOfMemory.
ErrorCode quantiseToIndexed8(const RasterInfo& truecolour, RasterInfo& out, int firstEntry = 10, int colourCount = 236);

// Maps a Bgr24 or Rgb555 picture onto entries firstEntry..firstEntry + colourCount - 1
// of palette with Floyd-Steinberg error diffusion, writing the indices into target,
// an Indexed8 raster of the same size. Same failures as above; target is then
// partly written at most.
ErrorCode ditherToPalette(const RasterInfo& truecolour, const Palette& palette, int firstEntry, int colourCount,
                          RasterInfo& target);

}  // namespace graphics
