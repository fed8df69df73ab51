// Screenshots as PNG files through libpng.
#include <vector>

#include <png.h>

#include "platform/headless/headless_state.h"

namespace platform::headless {

// Packs the 0xRRGGBB pixels into three-byte RGB and gives libpng one row at a time, top row first,
// reusing a single row buffer. A libpng error jumps back to the setjmp, which skips the writing
// and answers false.
bool writeScreenshotPng(std::FILE* file, const uint32_t* screen, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, so a jump out of libpng passes over no destructor and the buffer is
    // still freed on return.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = screen[static_cast<size_t>(y) * width + x];
                row[x * 3] = static_cast<uint8_t>(p >> 16);
                row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        // Reached only once png_write_end has returned.
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace platform::headless
