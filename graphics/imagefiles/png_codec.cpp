// PngCodec: the constructor does the whole load or save.
#include "graphics/imagefiles/png_codec.h"

namespace graphics {

PngCodec::PngCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading) : ImageCodec(source) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
