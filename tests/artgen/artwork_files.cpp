// Loading helpers of the artwork tests.
#include "tests/artgen/artwork_files.h"

#include <algorithm>

#include "graphics/anim/animation_file.h"
#include "graphics/canvas/canvas.h"
#include "graphics/imagefiles/image_file.h"

namespace artwork_test {

const char* const artFiles[9] = {"tmaps.pcx",   "texback.pcx", "skyback.pcx", "skysprt.asa", "skygun.asa",
                                 "skycopt.asa", "skyexp1.asa", "skyexp2.asa", "skyfont.pcx"};

std::string artPath(const std::string& name) { return std::string(PALETTE8_ART_DIR) + "/" + name; }

// Runs for a Picture whose load failed as well, so releasePicture may be given a raster that was
// never filled.
Picture::~Picture() { graphics::releasePicture(raster); }

graphics::ErrorCode loadPicture(const std::string& name, Picture& out) {
    return graphics::loadImageFile(artPath(name).c_str(), out.raster);
}

int Animation::count() const {
    // Counts up to the first null from imageAt, so an empty slot would end the count early.
    // Without a list the answer is 0.
    int n = 0;
    while (frames && frames->imageAt(n) != nullptr) ++n;
    return n;
}

graphics::ErrorCode loadFrames(const std::string& name, Animation& out) {
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    graphics::Palette* colours = nullptr;
    // Both holders are reset whatever the result, so a failed load does not leave the frames of an
    // earlier one behind.
    out.frames.reset(graphics::loadAnimation(artPath(name).c_str(), result, colours));
    out.colours.reset(colours);
    return result;
}

std::vector<uint8_t> pixelsOf(const graphics::RasterInfo& frame) {
    // Drawn onto a cleared picture of its size, which unpacks packed frames.
    std::vector<uint8_t> pixels(static_cast<size_t>(frame.width) * frame.height, 0);
    // The target points into the vector, so what the canvas draws is what the caller gets. Pixels
    // that are not drawn keep their 0, and without a canvas the whole frame comes back as 0.
    graphics::RasterInfo target(pixels.data(), graphics::PixelFormat::Indexed8, 0, frame.width, frame.height);
    std::unique_ptr<graphics::Canvas> canvas(graphics::createCanvas(target));
    if (canvas) canvas->drawImageClipped(frame, 0, 0);
    return pixels;
}

}  // namespace artwork_test
