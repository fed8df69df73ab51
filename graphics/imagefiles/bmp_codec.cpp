// BmpCodec: the constructor does the whole load or save.
#include "graphics/imagefiles/bmp_codec.h"

namespace graphics {

BmpCodec::BmpCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading) : ImageCodec(source) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
