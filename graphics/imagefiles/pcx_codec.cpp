// PcxCodec: the constructor does the whole load or save.
#include "graphics/imagefiles/pcx_codec.h"

namespace graphics {

PcxCodec::PcxCodec(std::FILE* file, RasterInfo& raster, ErrorCode& result, bool reading)
    : ImageCodec(file) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
