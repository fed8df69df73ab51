// TgaCodec: the constructor does the whole load or save.
#include "graphics/imagefiles/tga_codec.h"

namespace graphics {

TgaCodec::TgaCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading) : ImageCodec(source) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
