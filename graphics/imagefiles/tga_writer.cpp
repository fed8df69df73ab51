// Writing TGA files, run-length coded with top-down rows; no packet reaches
// from one row into the next, as the format asks of writers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/core/byte_writer.h"
#include "graphics/imagefiles/picture_colours.h"
#include "graphics/imagefiles/tga_codec.h"
#include "graphics/imagefiles/tga_header.h"

namespace graphics {
namespace {

// One row as packets: runs of two or more equal pixels, plain packets between.
void writeRow(ByteWriter& out, const uint8_t* row, int32_t width, int bytes) {
    auto same = [row, bytes](int32_t a, int32_t b) {
        return std::memcmp(row + a * bytes, row + b * bytes, static_cast<size_t>(bytes)) == 0;
    };
    int32_t x = 0;
    while (x < width) {
        int32_t run = 1;
        while (x + run < width && run < tga::longestPacket && same(x, x + run)) ++run;
        if (run >= 2) {
            out.writeU8(static_cast<uint8_t>(0x80 | (run - 1)));
            out.write(row + x * bytes, static_cast<size_t>(bytes));
            x += run;
            continue;
        }
        // Plain pixels up to where a run of two begins.
        int32_t plain = 1;
        while (x + plain < width && plain < tga::longestPacket &&
               !(x + plain + 1 < width && same(x + plain, x + plain + 1))) {
            ++plain;
        }
        out.writeU8(static_cast<uint8_t>(plain - 1));
        out.write(row + x * bytes, static_cast<size_t>(plain * bytes));
        x += plain;
    }
}

}  // namespace

ErrorCode TgaCodec::write(const RasterInfo& raster) {
    const bool indexed = raster.format == PixelFormat::Indexed8;
    if ((!indexed && raster.format != PixelFormat::Rgb555 && raster.format != PixelFormat::Bgr24) ||
        raster.pixels == nullptr || raster.width <= 0 || raster.height <= 0 ||
        raster.pitch < bytesPerPixel(raster.format) * raster.width) {
        return ErrorCode::BadFormat;
    }
    if (file == nullptr) return ErrorCode::WriteError;
    const int bytes = bytesPerPixel(raster.format);
    ByteWriter out(file);
    out.writeU8(0);                // no id field
    out.writeU8(indexed ? 1 : 0);  // colour map
    out.writeU8(
        static_cast<uint8_t>(indexed ? tga::ImageType::RunLengthColourMapped : tga::ImageType::RunLengthTrueColour));
    out.writeU16(0);  // first map entry
    out.writeU16(indexed ? 256 : 0);
    out.writeU8(indexed ? 24 : 0);
    out.writeU16(0);  // x origin
    out.writeU16(0);  // y origin
    out.writeU16(static_cast<uint16_t>(raster.width));
    out.writeU16(static_cast<uint16_t>(raster.height));
    out.writeU8(static_cast<uint8_t>(8 * bytes));
    out.writeU8(tga::topDownBit);  // no alpha bits
    if (indexed) {
        ColourTriple colours[256];
        if (pictureColours(raster, colours) != ErrorCode::Ok) return ErrorCode::BadFormat;
        out.write(colours, sizeof colours);  // blue, green, red, as the map stores them
    }
    for (int32_t y = 0; y < raster.height && out.ok(); ++y) {
        writeRow(out, raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch, raster.width, bytes);
    }
    return out.finish() ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
