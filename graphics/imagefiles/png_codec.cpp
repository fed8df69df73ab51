// PngCodec: the constructor does the whole load or save.
#include "graphics/imagefiles/png_codec.h"

namespace graphics {

PngCodec::PngCodec(std::FILE* file, RasterInfo& raster, ErrorCode& result, bool reading) : ImageCodec(file) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
