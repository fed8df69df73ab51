// Where the writers take an 8-bit picture's colours from.
#include "graphics/imagefiles/picture_colours.h"

#include <algorithm>
#include <iterator>

#include "graphics/colour/window_colours.h"
#include "graphics/core/failure_reason.h"

namespace graphics {

// Picks one source for an 8-bit picture's colour table, the raster's palette before the window,
// and fails only when neither gives colours, upon which the PCX and PNG writers give up with
// BadFormat.
ErrorCode pictureColours(const RasterInfo& raster, ColourTriple (&colours)[256]) {
    if (raster.palette != nullptr) {
        std::copy(std::begin(raster.palette->colours), std::end(raster.palette->colours), colours);
        return ErrorCode::Ok;
    }
    if (getWindowColours(colours, 0, 256) != 0) return ErrorCode::Ok;
    // Overwrites whatever the failed call left in the table, so the caller never sees part of a
    // palette.
    std::fill(std::begin(colours), std::end(colours), ColourTriple{});
    return failWith(ErrorCode::BadFormat,
                    "the 8-bit picture has no palette and there is no window to take colours from");
}

}  // namespace graphics
