// The body of the still-picture fuzz targets: any bytes must load from memory
// or fail cleanly with nothing left allocated; what loads is drawn onto small
// canvases and must survive a save and a second load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef _WIN32
#include <filesystem>
#include <string>
#endif

#include "fuzz_draw.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/platform.h"

namespace fuzzing {

// Pictures up to this many bytes are written back and read again.
constexpr int32_t largestRoundTrip = 1 << 18;

inline void release(graphics::RasterInfo& picture) { graphics::releasePicture(picture); }

inline bool sameRows(const graphics::RasterInfo& a, const graphics::RasterInfo& b) {
    if (a.format != b.format || a.width != b.width || a.height != b.height) return false;
    const size_t rowBytes = static_cast<size_t>(graphics::bytesPerPixel(a.format) * a.width);
    for (int y = 0; y < a.height; ++y) {
        if (std::memcmp(a.pixels + y * a.pitch, b.pixels + y * b.pitch, rowBytes) != 0) return false;
    }
    return true;
}

// A writer may store a colour table the original did not have (PCX always does
// for one plane); only a table the original had must come back.
inline void roundTrip(const graphics::RasterInfo& picture, uint32_t code) {
    char* written = nullptr;
    size_t writtenSize = 0;
#ifdef _WIN32
    // Windows has no memory streams: the file goes through a scratch file,
    // which the codec closes as it would close the stream.
    static const std::string scratch =
        (std::filesystem::temp_directory_path() / ("palette8-fuzz-" + std::to_string(platform::processNumber())))
            .string();
    std::FILE* out = platform::openFile(scratch.c_str(), "wb");
    if (out == nullptr) return;
    const graphics::ErrorCode saved = graphics::findPictureWriter(code)->write(out, picture);
    std::FILE* in = platform::openFile(scratch.c_str(), "rb");
    if (in == nullptr || std::fseek(in, 0, SEEK_END) != 0) std::abort();
    writtenSize = static_cast<size_t>(std::ftell(in));
    std::rewind(in);
    written = static_cast<char*>(std::malloc(writtenSize > 0 ? writtenSize : 1));
    if (written == nullptr || std::fread(written, 1, writtenSize, in) != writtenSize) std::abort();
    std::fclose(in);
    platform::removeFile(scratch.c_str());
#else
    std::FILE* out = open_memstream(&written, &writtenSize);
    if (out == nullptr) return;
    const graphics::ErrorCode saved = graphics::findPictureWriter(code)->write(out, picture);
#endif
    // An 8-bit picture with no colours of its own (and no window here) is refused.
    if (picture.format == graphics::PixelFormat::Indexed8 && picture.palette == nullptr) {
        if (saved != graphics::ErrorCode::BadFormat) std::abort();
        std::free(written);
        return;
    }
    if (saved != graphics::ErrorCode::Ok) std::abort();
    graphics::RasterInfo again;
    if (graphics::loadImageMemory(written, writtenSize, code, again) != graphics::ErrorCode::Ok ||
        !sameRows(picture, again)) {
        std::abort();
    }
    if (picture.palette != nullptr &&
        std::memcmp(picture.palette->colours, again.palette->colours, sizeof picture.palette->colours) != 0) {
        std::abort();
    }
    release(again);
    std::free(written);
}

inline int fuzzPicture(const uint8_t* data, size_t size, uint32_t code) {
    graphics::RasterInfo picture;
    if (graphics::loadImageMemory(data, size, code, picture) == graphics::ErrorCode::Ok) {
        drawEverywhere(picture);
        if (picture.size <= largestRoundTrip) roundTrip(picture, code);
        release(picture);
    } else if (picture.pixels != nullptr || picture.palette != nullptr) {
        std::abort();  // a failed load must leave nothing behind
    }
    return 0;
}

}  // namespace fuzzing
