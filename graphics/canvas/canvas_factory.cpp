// Making a canvas for a raster, and the state every canvas starts with.
#include <new>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas8.h"

namespace graphics {

Canvas::Canvas(const RasterInfo& target)
    : raster(target), clip{0, 0, target.width, target.height} {}

Canvas::~Canvas() = default;

Canvas* createCanvas(RasterInfo& raster) {
    switch (raster.format) {
    case PixelFormat::Indexed8:
        return new (std::nothrow) Canvas8(raster);
    default:
        // 16- and 24-bit surfaces join here once they exist; packed and
        // unassigned formats never get a surface.
        return nullptr;
    }
}

}  // namespace graphics
