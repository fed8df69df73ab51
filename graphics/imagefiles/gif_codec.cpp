// GifCodec: the constructor does the codec's whole job.
#include "graphics/imagefiles/gif_codec.h"

namespace graphics {

GifCodec::GifCodec(const ByteSource& source, RasterInfo& raster, ErrorCode& result, bool reading) : ImageCodec(source) {
    result = reading ? read(raster) : write(raster);
}

}  // namespace graphics
