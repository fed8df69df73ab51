// BmpCodec: the constructor does the whole load or save.
#include "graphics/imagefiles/bmp_codec.h"

namespace graphics {

BmpCodec::BmpCodec(std::FILE* file, RasterInfo& raster, ErrorCode& result, bool reading)
    : ImageCodec(file) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
