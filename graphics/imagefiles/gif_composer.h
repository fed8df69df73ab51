// Lays the images of a GIF file onto its whole screen one after another, as
// their disposal methods say: the frames a viewer shows. Shared by the GIF
// picture reader (its first frame) and the GIF animation reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/gif_stream.h"

namespace graphics {

class GifComposer {
public:
    GifComposer() = default;
    ~GifComposer();
    GifComposer(const GifComposer&) = delete;
    GifComposer& operator=(const GifComposer&) = delete;

    // A screen described by size (Indexed8 or Bgr24, from describePicture),
    // every pixel set to empty: in Indexed8 empty.index, in Bgr24 empty.colour.
    ErrorCode start(const RasterInfo& size);
    void clear(uint8_t index, ColourTriple colour);

    // Lays the image's decoded indices (written of them, rows in file order)
    // on the screen, clipped to it; its transparent index leaves the screen as
    // it is. Bgr24 screens take each index's colour from colours.
    void paint(const GifImage& image, const uint8_t* indices, size_t written, const ColourTriple* colours);
    // Before painting an image whose disposal is Previous: keeps the screen.
    ErrorCode keep();
    // After its frame has been taken: undoes the image as its disposal says.
    // Background fills its area with the index or colour given.
    void dispose(const GifImage& image, uint8_t index, ColourTriple colour);

    // The composed screen; its pixels stay the composer's.
    const RasterInfo& screen() const { return screen_; }

private:
    RasterInfo screen_;
    uint8_t* kept_ = nullptr;  // the screen before an image of disposal Previous
};

}  // namespace graphics
