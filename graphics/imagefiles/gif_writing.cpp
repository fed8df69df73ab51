// Writing the blocks of a GIF file; all images are coded with 8-bit roots, so
// every index of the 256-colour table can be stored.
#include "graphics/imagefiles/gif_writing.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/imagefiles/lzw_encoder.h"

namespace graphics {
namespace {

constexpr int rootBits = 8;

void writeColours(ByteWriter& writer, const ColourTriple (&colours)[256]) {
    uint8_t rgb[768];
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = colours[i].red;
        rgb[3 * i + 1] = colours[i].green;
        rgb[3 * i + 2] = colours[i].blue;
    }
    writer.write(rgb, sizeof rgb);
}

}  // namespace

void writeGifScreen(ByteWriter& writer, int16_t width, int16_t height, const ColourTriple (&colours)[256],
                    bool version89a) {
    writer.write(version89a ? "GIF89a" : "GIF87a", 6);
    writer.writeU16(static_cast<uint16_t>(width));
    writer.writeU16(static_cast<uint16_t>(height));
    writer.writeU8(0xF7);  // a global table of 256 colours, 8 bits per primary
    writer.writeU8(0);     // background index
    writer.writeU8(0);     // no aspect ratio
    writeColours(writer, colours);
}

void writeGifLooping(ByteWriter& writer) {
    const uint8_t block[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    writer.write(block, sizeof block);
}

bool writeGifImage(ByteWriter& writer, const RasterInfo& raster, const GifControl* control) {
    if (control != nullptr) {
        const uint8_t flags =
            static_cast<uint8_t>((control->disposal & 7) << 2) | (control->transparentIndex >= 0 ? 1 : 0);
        const uint8_t block[] = {0x21,
                                 0xF9,
                                 4,
                                 flags,
                                 static_cast<uint8_t>(control->delay & 0xFF),
                                 static_cast<uint8_t>(control->delay >> 8),
                                 static_cast<uint8_t>(control->transparentIndex >= 0 ? control->transparentIndex : 0),
                                 0};
        writer.write(block, sizeof block);
    }
    const size_t rowBytes = static_cast<size_t>(raster.width);
    const size_t count = rowBytes * static_cast<size_t>(raster.height);
    // The coder takes the indices as one block; rows with spare bytes are gathered first.
    std::unique_ptr<uint8_t[]> gathered;
    const uint8_t* indices = raster.pixels;
    if (raster.pitch != raster.width) {
        gathered.reset(new (std::nothrow) uint8_t[count]);
        if (gathered == nullptr) return false;
        for (int32_t y = 0; y < raster.height; ++y) {
            std::memcpy(gathered.get() + static_cast<size_t>(y) * rowBytes,
                        raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch, rowBytes);
        }
        indices = gathered.get();
    }
    writer.writeU8(0x2C);
    writer.writeU16(0);
    writer.writeU16(0);
    writer.writeU16(static_cast<uint16_t>(raster.width));
    writer.writeU16(static_cast<uint16_t>(raster.height));
    writer.writeU8(0);  // no local table, not interlaced
    return writeLzwImageData(writer, indices, count, rootBits);
}

void writeGifTrailer(ByteWriter& writer) { writer.writeU8(0x3B); }

}  // namespace graphics
