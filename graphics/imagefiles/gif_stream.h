// The block structure of GIF files (87a and 89a): the logical screen, each
// image with its graphic control, and the decoding of an image's indices.
// Shared by the GIF picture reader and the GIF animation reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/core/byte_reader.h"
#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/lzw_decoder.h"

namespace graphics {

// What happens to an image's area once it has been shown.
enum class GifDisposal : uint8_t {
    Unspecified = 0,  // as Keep
    Keep = 1,
    Background = 2,  // the area becomes the background (transparent where there is transparency)
    Previous = 3,    // the area goes back to what it was before the image
};

struct GifScreen {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t background = 0;  // index into the global table
    int colourCount = 0;     // entries of the global table; 0 when there is none
    ColourTriple colours[256] = {};
};

struct GifImage {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    int colourCount = 0;  // entries of the local table; 0 when there is none
    ColourTriple colours[256] = {};
    // From the graphic control extension before the image, if any.
    GifDisposal disposal = GifDisposal::Unspecified;
    int transparentIndex = -1;  // -1: no transparent index
    uint16_t delay = 0;         // hundredths of a second
};

// The colours an image is shown with: its local table, else the global one,
// else (a file with neither) a grey ramp. Entries past the table stay black.
void gifImageColours(const GifScreen& screen, const GifImage& image, ColourTriple (&colours)[256]);

// The row of the image that the file's row fileRow is: the same row unless the
// image is interlaced.
int32_t gifRowOf(const GifImage& image, int32_t fileRow);

class GifStream {
public:
    explicit GifStream(const ByteSource& source) : reader_(source) {}

    // The signature, the screen descriptor and the global table.
    ErrorCode readScreen(GifScreen& screen);
    // Reads blocks up to and including the next image descriptor and its local
    // table, keeping the graphic control before it; the stream then stands at
    // the image's data. found is false at the trailer or where the data end.
    ErrorCode nextImage(GifImage& image, bool& found);
    // Decodes the image's data into indices (room for image.width *
    // image.height bytes), rows in the order the file stores them (gifRowOf
    // gives their place). written says how many the data gave; the rest of
    // indices is left as it was, so that a short file costs no more than its data.
    ErrorCode readImageData(const GifImage& image, uint8_t* indices, size_t& written);
    // Passes over the image's data.
    ErrorCode skipImageData();

    ByteReader& reader() { return reader_; }

private:
    ErrorCode gatherBlocks();
    ErrorCode skipBlocks();

    ByteReader reader_;
    std::unique_ptr<LzwDecoder> decoder_;
    std::unique_ptr<uint8_t[]> codes_;  // the sub-blocks of one image, joined
    size_t codesCapacity_ = 0;
    size_t codesSize_ = 0;
};

}  // namespace graphics
