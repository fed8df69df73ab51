// PcxCodec: the constructor does the whole load or save.
#include "graphics/imagefiles/pcx_codec.h"

namespace graphics {

PcxCodec::PcxCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading) : ImageCodec(source) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
