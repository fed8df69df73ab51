// Fuzz target for the PNG reader: any bytes must load or fail cleanly with
// nothing left allocated; what loads must survive a save and a second load.
// The checksums of the input's chunks are put right first: otherwise nearly
// every change the fuzzer makes is refused at the checksum, and libpng's
// checksum refusal is tested elsewhere.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/png_codec.h"

namespace {

using graphics::PngCodec;
using graphics::ErrorCode;
using graphics::RasterInfo;

// Pictures up to this many bytes are written back and read again.
constexpr int32_t largestRoundTrip = 1 << 20;

ErrorCode readFrom(void* bytes, size_t size, RasterInfo& picture) {
    std::FILE* file = fmemopen(bytes, size, "rb");
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    ErrorCode result = ErrorCode::Ok;
    PngCodec codec(file, picture, result, true);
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
        PngCodec codec(out, source, result, false);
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

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

uint32_t bigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Rewrites the checksum of every whole chunk after the 8-byte signature.
void fixChecksums(uint8_t* data, size_t size) {
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return;
        const uint32_t crc = crc32(data + at + 4, length + 4);
        uint8_t* stored = data + at + 8 + length;
        stored[0] = static_cast<uint8_t>(crc >> 24);
        stored[1] = static_cast<uint8_t>(crc >> 16);
        stored[2] = static_cast<uint8_t>(crc >> 8);
        stored[3] = static_cast<uint8_t>(crc);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    // fmemopen wants a writable buffer even for reading.
    void* copy = std::malloc(size);
    if (copy == nullptr) return 0;
    std::memcpy(copy, data, size);
    fixChecksums(static_cast<uint8_t*>(copy), size);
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
