// Loading the artwork the build painted, and looking at its pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace artwork_test {

// The nine files, in the order the tests list them.
extern const char* const artFiles[9];

std::string artPath(const std::string& name);

// A still picture as loadImageFile gives it, freed with the holder.
struct Picture {
    graphics::RasterInfo raster;
    ~Picture();
};
graphics::ErrorCode loadPicture(const std::string& name, Picture& out);

// An animation with the colours stored with it.
struct Animation {
    std::unique_ptr<graphics::ImageList> frames;
    std::unique_ptr<graphics::Palette> colours;
    int count() const;
};
graphics::ErrorCode loadFrames(const std::string& name, Animation& out);

// A frame's pixels row by row, width by height, whatever form it is stored in;
// transparent pixels come back as 0.
std::vector<uint8_t> pixelsOf(const graphics::RasterInfo& frame);

}  // namespace artwork_test
