// A loaded or made picture that gives its pixels and colour table back when it
// goes, for the programs and the tool.
#pragma once

#include <string>

#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_file.h"

namespace programs {

class OwnedPicture {
public:
    OwnedPicture() = default;
    ~OwnedPicture() { reset(); }
    OwnedPicture(const OwnedPicture&) = delete;
    OwnedPicture& operator=(const OwnedPicture&) = delete;

    graphics::RasterInfo raster;
    // Clear when raster.palette is borrowed from someone else.
    bool ownsPalette = true;

    void reset() {
        if (!ownsPalette) raster.palette = nullptr;
        graphics::releasePicture(raster);
        raster = graphics::RasterInfo();
        ownsPalette = true;
    }
    // Loads the named picture; on failure the picture is empty.
    graphics::ErrorCode load(const std::string& name) {
        reset();
        const graphics::ErrorCode result = graphics::loadImageFile(name.c_str(), raster);
        // The loader leaves nothing allocated, but the fields may say otherwise.
        if (result != graphics::ErrorCode::Ok) raster = graphics::RasterInfo();
        return result;
    }
};

}  // namespace programs
