// Fuzz target for the bitmap reader: any bytes must load or fail cleanly with
// nothing left allocated; what loads must survive a save and a second load.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/bmp_codec.h"

namespace {

using graphics::BmpCodec;
using graphics::ErrorCode;
using graphics::RasterInfo;

// Pictures up to this many bytes are written back and read again.
constexpr int32_t largestRoundTrip = 1 << 20;

ErrorCode readFrom(void* bytes, size_t size, RasterInfo& picture) {
    std::FILE* file = fmemopen(bytes, size, "rb");
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    ErrorCode result = ErrorCode::Ok;
    BmpCodec codec(file, picture, result, true);
    return result;
}

void release(RasterInfo& picture) {
    RasterInfo::freePixels(picture.pixels);
    delete picture.palette;
}

bool sameRows(const RasterInfo& a, const RasterInfo& b) {
    if (a.format != b.format || a.width != b.width || a.height != b.height) return false;
    const size_t rowBytes = static_cast<size_t>(graphics::bytesPerPixel(a.format) * a.width);
    for (int y = 0; y < a.height; ++y) {
        if (std::memcmp(a.pixels + y * a.pitch, b.pixels + y * b.pitch, rowBytes) != 0) return false;
    }
    return true;
}

void roundTrip(const RasterInfo& picture) {
    char* written = nullptr;
    size_t writtenSize = 0;
    std::FILE* out = open_memstream(&written, &writtenSize);
    if (out == nullptr) return;
    ErrorCode result = ErrorCode::Ok;
    RasterInfo source = picture;
    {
        BmpCodec codec(out, source, result, false);
    }
    if (result != ErrorCode::Ok) std::abort();
    RasterInfo again;
    if (readFrom(written, writtenSize, again) != ErrorCode::Ok || !sameRows(picture, again)) std::abort();
    if (picture.palette != nullptr &&
        std::memcmp(picture.palette->colours, again.palette->colours, sizeof picture.palette->colours) != 0) {
        std::abort();
    }
    release(again);
    std::free(written);
}

}  // namespace

// Every header is read: the readers' largest-picture limit (its default here)
// bounds what a run-length picture can take, as it does in the programs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    // fmemopen wants a writable buffer even for reading.
    void* copy = std::malloc(size);
    if (copy == nullptr) return 0;
    std::memcpy(copy, data, size);
    RasterInfo picture;
    if (readFrom(copy, size, picture) == ErrorCode::Ok) {
        if (picture.size <= largestRoundTrip) roundTrip(picture);
        release(picture);
    } else if (picture.pixels != nullptr || picture.palette != nullptr) {
        std::abort();  // a failed read must leave nothing behind
    }
    std::free(copy);
    return 0;
}
