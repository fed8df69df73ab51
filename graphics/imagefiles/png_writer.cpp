// Writing PNG files through libpng: Indexed8 as an 8-bit palette picture with
// 256 colours, Rgb555 and Bgr24 as 8-bit RGB.
//
// As in the reader, libpng's errors arrive by longjmp: everything it may jump
// across is plain data in one struct, and PngCodec::write frees it afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <png.h>

#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/picture_colours.h"
#include "graphics/imagefiles/png_codec.h"

namespace graphics {
namespace {

struct PngWriteState {
    std::FILE* file;
    const RasterInfo* raster;
    png_structp png;
    png_infop info;
    png_color colours[256];  // Indexed8 only
    uint8_t* row;            // one row turned into red, green, blue (Rgb555 only)
};

void writeBytes(png_structp png, png_bytep data, size_t count) {
    auto* s = static_cast<PngWriteState*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, count, s->file) != count) png_error(png, "write failed");
}

void flushBytes(png_structp png) {
    auto* s = static_cast<PngWriteState*>(png_get_io_ptr(png));
    if (std::fflush(s->file) != 0) png_error(png, "write failed");
}

// libpng's own message becomes the reason.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    failWith(ErrorCode::BadFormat, "PNG: %s", message);
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

void expandRgb555(const uint8_t* source, int width, uint8_t* target) {
    for (int x = 0; x < width; ++x, source += 2, target += 3) {
        const ColourTriple c = fromRgb555(static_cast<uint16_t>(source[0] | (source[1] << 8)));
        target[0] = c.red;
        target[1] = c.green;
        target[2] = c.blue;
    }
}

// Every libpng call of a write; false after a jump out of libpng.
bool encodePng(PngWriteState& s) {
    if (setjmp(png_jmpbuf(s.png)) != 0) return false;
    const RasterInfo& raster = *s.raster;
    png_set_write_fn(s.png, &s, writeBytes, flushBytes);
    const bool indexed = raster.format == PixelFormat::Indexed8;
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(raster.width), static_cast<png_uint_32>(raster.height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(s.png, s.info, s.colours, 256);
    png_write_info(s.png, s.info);
    if (raster.format == PixelFormat::Bgr24) png_set_bgr(s.png);
    for (int y = 0; y < raster.height; ++y) {
        uint8_t* row = raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch;
        if (raster.format == PixelFormat::Rgb555) {
            expandRgb555(row, raster.width, s.row);
            row = s.row;
        }
        png_write_row(s.png, row);
    }
    png_write_end(s.png, s.info);
    return true;
}

}  // namespace

ErrorCode PngCodec::write(const RasterInfo& raster) {
    const bool taken = raster.format == PixelFormat::Indexed8 || raster.format == PixelFormat::Rgb555 ||
                       raster.format == PixelFormat::Bgr24;
    // A PNG has at least one pixel, and rows that overlap make no picture.
    if (!taken || file == nullptr || raster.pixels == nullptr || raster.width < 1 || raster.height < 1 ||
        raster.pitch < bytesPerPixel(raster.format) * raster.width) {
        return ErrorCode::BadFormat;
    }
    PngWriteState s{};
    s.file = file;
    s.raster = &raster;
    if (raster.format == PixelFormat::Indexed8) {
        ColourTriple colours[256];
        if (pictureColours(raster, colours) != ErrorCode::Ok) return ErrorCode::BadFormat;
        for (int i = 0; i < 256; ++i) s.colours[i] = png_color{colours[i].red, colours[i].green, colours[i].blue};
    }
    if (raster.format == PixelFormat::Rgb555) {
        s.row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(raster.width) * 3));
        if (s.row == nullptr) return ErrorCode::OutOfMemory;
    }
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (s.png != nullptr) s.info = png_create_info_struct(s.png);
    const bool written = s.info != nullptr && encodePng(s);
    const bool made = s.png != nullptr && s.info != nullptr;
    png_destroy_write_struct(&s.png, &s.info);
    std::free(s.row);
    if (!made) return ErrorCode::OutOfMemory;
    return written && std::fflush(file) == 0 ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
