// Reading GIF pictures: the first frame over the whole screen, as Indexed8.
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/gif_codec.h"
#include "graphics/imagefiles/gif_frames.h"
#include "graphics/imagefiles/gif_stream.h"

namespace graphics {

// Reports a GIF's stored form from its screen header alone, and loads its first frame into a
// raster the caller owns. The load lets GifFrames compose the frame, then copies pixels and
// colours into new memory, since the GifFrames object is destroyed on return. The caller's raster
// gets the picture only once everything has succeeded; until then its pixels and palette stay
// null.
ErrorCode describeGif(const ByteSource& source, StoredForm& form) {
    form = StoredForm{};
    if (!source.readable()) return ErrorCode::ReadError;
    GifStream stream(source);
    auto screen = std::make_unique<GifScreen>();
    const ErrorCode read = stream.readScreen(*screen);
    if (read != ErrorCode::Ok) return read;
    // A global table of 2^n entries stores n bits a pixel; without one the images' own tables say.
    int bits = 8;
    if (screen->colourCount > 0) {
        // For 32 entries bits climbs from 1 to 5, where 1 << 5 is no longer below 32; the smallest
        // table, 2 entries, stops at 1.
        for (bits = 1; (1 << bits) < screen->colourCount; ++bits) {
        }
    }
    form.bitsPerPixel = bits;
    form.compression = "LZW";
    return ErrorCode::Ok;
}

ErrorCode GifCodec::read(RasterInfo& raster) {
    raster.pixels = nullptr;
    raster.palette = nullptr;
    if (!input.readable()) return ErrorCode::ReadError;
    std::unique_ptr<GifFrames> frames(new (std::nothrow) GifFrames(input));
    if (frames == nullptr) return ErrorCode::OutOfMemory;
    const ErrorCode opened = frames->open(true);
    if (opened != ErrorCode::Ok) return opened;
    const RasterInfo* frame = nullptr;
    uint16_t delay = 0;
    const ErrorCode composed = frames->next(frame, delay);
    if (composed != ErrorCode::Ok) return composed;

    RasterInfo picture = frames->size;
    picture.pixels = RasterInfo::allocPixels(picture.size);
    auto* palette = new (std::nothrow) Palette;
    // Either allocation can fail on its own, so both are released before the error is returned.
    if (picture.pixels == nullptr || palette == nullptr) {
        RasterInfo::freePixels(picture.pixels);
        delete palette;
        return ErrorCode::OutOfMemory;
    }
    std::memcpy(picture.pixels, frame->pixels, static_cast<size_t>(picture.size));
    palette->setColours(frames->colours, 0, 256);
    picture.palette = palette;
    raster = picture;
    return ErrorCode::Ok;
}

}  // namespace graphics
