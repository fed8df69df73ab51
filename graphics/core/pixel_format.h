// Pixel format codes and their bytes-per-pixel table.
#pragma once

#include <cstdint>

namespace graphics {

// How a raster's bytes encode its pixels.
enum class PixelFormat : uint8_t {
    Indexed8 = 0,    // one byte, an index into a 256-colour Palette
    Rgb555 = 1,      // little-endian word: red 10-14, green 5-9, blue 0-4
    Bgr24 = 2,       // three bytes: blue, green, red
    RunPacked8 = 6,  // Indexed8 rows packed into runs
};

// Codes 0 to 6 in order: 1, 2, 3, 1, 2, 3, 1. Codes past the table give 0.
constexpr int bytesPerPixel(PixelFormat format) {
    constexpr uint8_t table[7] = {1, 2, 3, 1, 2, 3, 1};
    const auto code = static_cast<uint8_t>(format);
    return code < 7 ? table[code] : 0;
}

// The enumerator's name ("Indexed8", "Rgb555", "Bgr24", "RunPacked8"), or
// "unknown" for a code that names none.
constexpr const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::Indexed8: return "Indexed8";
        case PixelFormat::Rgb555: return "Rgb555";
        case PixelFormat::Bgr24: return "Bgr24";
        case PixelFormat::RunPacked8: return "RunPacked8";
    }
    return "unknown";
}

}  // namespace graphics
