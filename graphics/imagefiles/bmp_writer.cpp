// Writing bitmap files: plain, bottom-up rows of 8, 16 or 24 bits with the
// 40-byte information header, and a 256-entry colour table for 8 bits.
#include "graphics/core/byte_writer.h"
#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/picture_colours.h"

namespace graphics {
namespace {

// Checks the raster first, then sends headers, optional colour table and pixel rows through one
// ByteWriter in file order. Sizes and offsets are worked out before the first byte goes out, so no
// header field has to be patched afterwards. Single writes are not checked: the row loop stops
// once the writer is no longer ok, and finish() decides between Ok and WriteError.
constexpr uint16_t bitmapMagic = 0x4D42;  // "BM"
constexpr uint32_t headersSize = 14 + 40;
constexpr uint32_t colourTableSize = 256 * 4;
constexpr uint32_t pixelsPerMetre = 2953;  // 75 dots per inch

// 0 for a format the bitmap writer does not take.
uint16_t bitCountOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Indexed8: return 8;
        case PixelFormat::Rgb555: return 16;
        case PixelFormat::Bgr24: return 24;
        default: return 0;
    }
}

}  // namespace

ErrorCode BmpCodec::write(const RasterInfo& raster) {
    const uint16_t bits = bitCountOf(raster.format);
    // Computed before the checks below, so a negative width is taken as 0 here instead of turning
    // into a huge unsigned number.
    const uint32_t rowBytes = static_cast<uint32_t>(bytesPerPixel(raster.format)) *
                              static_cast<uint32_t>(raster.width > 0 ? raster.width : 0);
    // An empty raster or one whose rows overlap would make a file no reader takes.
    if (bits == 0 || raster.pixels == nullptr || raster.width < 1 || raster.height < 1 || raster.pitch < 0 ||
        static_cast<uint32_t>(raster.pitch) < rowBytes) {
        return ErrorCode::BadFormat;
    }
    const bool indexed = bits == 8;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes, stored
    // as 16.
    const uint32_t paddedRow = (rowBytes + 3) / 4 * 4;
    const uint32_t imageSize = paddedRow * static_cast<uint32_t>(raster.height);
    // The pixels start at byte 54, or at 54 + 1024 = 1078 behind a colour table.
    const uint32_t offBits = headersSize + (indexed ? colourTableSize : 0);
    const uint32_t coloursUsed = indexed ? 256 : 0;

    ByteWriter out(file);
    out.writeU16(bitmapMagic);
    out.writeU32(offBits + imageSize);
    out.writeU16(0);
    out.writeU16(0);
    out.writeU32(offBits);
    out.writeU32(40);
    out.writeU32(static_cast<uint32_t>(raster.width));
    out.writeU32(static_cast<uint32_t>(raster.height));
    out.writeU16(1);
    out.writeU16(bits);
    out.writeU32(0);
    out.writeU32(imageSize);
    out.writeU32(pixelsPerMetre);
    out.writeU32(pixelsPerMetre);
    out.writeU32(coloursUsed);
    out.writeU32(coloursUsed);

    if (indexed) {
        ColourTriple colours[256];
        if (pictureColours(raster, colours) != ErrorCode::Ok) return ErrorCode::BadFormat;
        uint8_t table[colourTableSize];
        for (int i = 0; i < 256; ++i) {
            // Bitmap table entries are blue, green, red and a zero byte.
            table[4 * i] = colours[i].blue;
            table[4 * i + 1] = colours[i].green;
            table[4 * i + 2] = colours[i].red;
            table[4 * i + 3] = 0;
        }
        out.write(table, sizeof table);
    }

    // A positive height in the header means the bottom row comes first, so the raster is walked
    // upwards.
    for (int32_t y = raster.height - 1; y >= 0 && out.ok(); --y) {
        out.write(raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch, rowBytes);
        out.writeZeros(paddedRow - rowBytes);
    }
    return out.finish() ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
