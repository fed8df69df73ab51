// Fuzz target for the PCX reader: any bytes must load or fail cleanly, with
// nothing left allocated after a failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/pcx_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    // fmemopen wants a writable buffer even for reading.
    void* copy = std::malloc(size);
    if (copy == nullptr) return 0;
    std::memcpy(copy, data, size);
    std::FILE* file = fmemopen(copy, size, "rb");
    if (file == nullptr) {
        std::free(copy);
        return 0;
    }
    graphics::RasterInfo picture;
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    {
        graphics::PcxCodec codec(file, picture, result, true);
    }
    if (result == graphics::ErrorCode::Ok) {
        // Touch every row so that a wrong size shows up under the sanitizers.
        const int rowBytes = graphics::bytesPerPixel(picture.format) * picture.width;
        volatile uint8_t sum = 0;
        for (int y = 0; y < picture.height; ++y) {
            const uint8_t* row = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
            sum = static_cast<uint8_t>(sum + row[0] + row[rowBytes - 1]);
        }
        graphics::RasterInfo::freePixels(picture.pixels);
        delete picture.palette;
    } else if (picture.pixels != nullptr || picture.palette != nullptr) {
        std::abort();  // a failed read must leave nothing behind
    }
    std::free(copy);
    return 0;
}
