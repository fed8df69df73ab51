// Writing GIF pictures: an Indexed8 raster as one image with a global table.
#include "graphics/core/byte_writer.h"
#include "graphics/imagefiles/gif_codec.h"
#include "graphics/imagefiles/gif_writing.h"
#include "graphics/imagefiles/picture_colours.h"

namespace graphics {

// Saves an Indexed8 raster by writing screen and colour table, one image and the trailer, in that
// order, to the stream the codec base owns; the outcome of the writes is asked for once, at
// finish().
ErrorCode GifCodec::write(const RasterInfo& raster) {
    if (raster.format != PixelFormat::Indexed8 || raster.pixels == nullptr || raster.width <= 0 || raster.height <= 0 ||
        raster.pitch < raster.width) {
        return ErrorCode::BadFormat;
    }
    if (file == nullptr) return ErrorCode::WriteError;
    ColourTriple colours[256];
    if (pictureColours(raster, colours) != ErrorCode::Ok) return ErrorCode::BadFormat;
    ByteWriter out(file);
    // false names GIF87a, which is enough because the image below has no graphic control.
    writeGifScreen(out, raster.width, raster.height, colours, false);
    if (!writeGifImage(out, raster, nullptr)) return ErrorCode::OutOfMemory;
    writeGifTrailer(out);
    return out.finish() ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
