// Making a canvas for a raster, and the state every canvas starts with.
#include <new>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas16.h"
#include "graphics/canvas/canvas24.h"
#include "graphics/canvas/canvas8.h"

namespace graphics {

Canvas::Canvas(const RasterInfo& target) : raster(target), clip{0, 0, target.width, target.height} {}

Canvas::~Canvas() = default;

Canvas* createCanvas(RasterInfo& raster) {
    switch (raster.format) {
        case PixelFormat::Indexed8: return new (std::nothrow) Canvas8(raster);
        case PixelFormat::Rgb555: return new (std::nothrow) Canvas16(raster);
        case PixelFormat::Bgr24: return new (std::nothrow) Canvas24(raster);
        default:
            // Packed and unassigned formats never get a surface.
            return nullptr;
    }
}

}  // namespace graphics
