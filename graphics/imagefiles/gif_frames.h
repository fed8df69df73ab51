// The frames of a GIF file as a viewer shows them: each image composed onto
// the logical screen over what its predecessors left. Shared by the GIF
// picture reader (the first frame) and the GIF animation reader (all of them).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/core/byte_source.h"
#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/gif_composer.h"
#include "graphics/imagefiles/gif_stream.h"

namespace graphics {

// More images than this in one file is LimitExceeded: frame counts are 16-bit.
constexpr int32_t gifMostFrames = 32767;

class GifFrames {
public:
    explicit GifFrames(const ByteSource& source) : stream_(source) {}
    ~GifFrames();
    GifFrames(const GifFrames&) = delete;
    GifFrames& operator=(const GifFrames&) = delete;

    // Reads the screen and passes over the images to count them (with
    // firstOnly, stops after the first) and to settle the frames' format:
    // Indexed8 when every image has the same colours and the same transparent
    // index or none, else Bgr24. The screen is the logical screen, grown to
    // hold the first image. A file without images is BadFormat; more than
    // gifMostFrames images, an image or screen of more pixels than
    // largestPicture(), or frames of more pixels together than that (an
    // animation is loaded whole, so it is held to the limit of one picture),
    // are LimitExceeded.
    ErrorCode open(bool firstOnly);
    // Back to the first frame.
    ErrorCode rewind();
    // Composes the next frame; it stays valid until the next call. Past the
    // last frame: LimitExceeded.
    ErrorCode next(const RasterInfo*& frame, uint16_t& delay);

    int32_t frameCount = 0;
    PixelFormat format = PixelFormat::Indexed8;
    RasterInfo size;  // the frames' description, no pixels
    // Indexed8: the colours of every frame, the transparent index black.
    ColourTriple colours[256] = {};
    uint16_t firstDelay = 0;  // hundredths of a second

private:
    ErrorCode startScreen();

    GifStream stream_;
    GifComposer composer_;
    GifScreen screen_;
    int64_t firstImageOffset_ = 0;
    int32_t nextFrame_ = 0;
    int transparent_ = -1;  // Indexed8: the one transparent index, or -1
    bool firstHasTransparency_ = false;
    ColourTriple firstZero_;  // colour 0 of the first image
    GifImage previous_;       // its disposal is due before the next frame
    bool disposalDue_ = false;
    uint8_t* indices_ = nullptr;  // one image's decoded indices
    size_t indicesCapacity_ = 0;
};

}  // namespace graphics
