// A loaded picture whose pixels and colour table are given back when it goes.
#pragma once

#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace programs {

struct OwnedPicture {
    graphics::RasterInfo raster;
    OwnedPicture() = default;
    OwnedPicture(const OwnedPicture&) = delete;
    OwnedPicture& operator=(const OwnedPicture&) = delete;
    ~OwnedPicture() {
        graphics::releasePicture(raster);
    }
};

}  // namespace programs
