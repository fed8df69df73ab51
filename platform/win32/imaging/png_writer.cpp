// The library's PNG writer on Windows, through the Windows Imaging Component:
// Indexed8 as an 8-bit palette picture with 256 colours, Rgb555 and Bgr24 as
// 8-bit RGB, as the libpng writer stores them.
#include <cstddef>
#include <cstdint>
#include <new>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/picture_colours.h"
#include "graphics/imagefiles/png_codec.h"
#include "platform/win32/imaging/wic.h"

namespace graphics {

ErrorCode PngCodec::write(const RasterInfo& raster) {
    const bool taken = raster.format == PixelFormat::Indexed8 || raster.format == PixelFormat::Rgb555 ||
                       raster.format == PixelFormat::Bgr24;
    // A PNG has at least one pixel, and rows that overlap make no picture.
    if (!taken || file == nullptr || raster.pixels == nullptr || raster.width < 1 || raster.height < 1 ||
        raster.pitch < bytesPerPixel(raster.format) * raster.width) {
        return ErrorCode::BadFormat;
    }
    const auto width = static_cast<uint32_t>(raster.width);
    const auto height = static_cast<uint32_t>(raster.height);
    if (raster.format == PixelFormat::Indexed8) {
        ColourTriple colours[256];
        if (pictureColours(raster, colours) != ErrorCode::Ok) return ErrorCode::BadFormat;
        uint32_t table[256];
        for (int i = 0; i < 256; ++i) {
            table[i] =
                0xFF000000u | (uint32_t{colours[i].red} << 16) | (uint32_t{colours[i].green} << 8) | colours[i].blue;
        }
        return platform::win32::writePng(raster.pixels, width, height, static_cast<uint32_t>(raster.pitch), table, file)
                   ? ErrorCode::Ok
                   : ErrorCode::WriteError;
    }
    if (raster.format == PixelFormat::Bgr24) {
        return platform::win32::writePng(raster.pixels, width, height, static_cast<uint32_t>(raster.pitch), nullptr,
                                         file)
                   ? ErrorCode::Ok
                   : ErrorCode::WriteError;
    }
    // Rgb555 goes over as blue, green, red bytes.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    uint8_t* expanded = new (std::nothrow) uint8_t[rowBytes * height];
    if (expanded == nullptr) return ErrorCode::OutOfMemory;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch;
        uint8_t* target = expanded + y * rowBytes;
        for (uint32_t x = 0; x < width; ++x, source += 2, target += 3) {
            const ColourTriple c = fromRgb555(static_cast<uint16_t>(source[0] | (source[1] << 8)));
            target[0] = c.blue;
            target[1] = c.green;
            target[2] = c.red;
        }
    }
    const bool written =
        platform::win32::writePng(expanded, width, height, static_cast<uint32_t>(rowBytes), nullptr, file);
    delete[] expanded;
    return written ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
