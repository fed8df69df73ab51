// Where the writers take an 8-bit picture's colours from.
#include "graphics/imagefiles/picture_colours.h"

#include <algorithm>
#include <iterator>

#include "graphics/colour/window_colours.h"

namespace graphics {

void pictureColours(const RasterInfo& raster, ColourTriple (&colours)[256]) {
    if (raster.palette != nullptr) {
        std::copy(std::begin(raster.palette->colours), std::end(raster.palette->colours), colours);
        return;
    }
    if (getWindowColours(colours, 0, 256) != 0) return;
    std::fill(std::begin(colours), std::end(colours), ColourTriple{});
}

}  // namespace graphics
