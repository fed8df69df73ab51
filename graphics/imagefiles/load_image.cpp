// loadImageFile and its reading table.
#include <cstdio>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/imagefiles/pcx_codec.h"

namespace graphics {
namespace {

enum class CodecKind { Pcx, Bmp };

struct CodecEntry {
    uint32_t code;
    CodecKind kind;
};

constexpr const char* readMode = "rb";
constexpr CodecEntry readingTable[] = {
    {extensionCode("PCX"), CodecKind::Pcx},
    {extensionCode("BMP"), CodecKind::Bmp},
    {extensionCode("DIB"), CodecKind::Bmp},
    {extensionCode("RLE"), CodecKind::Bmp},
};

const CodecEntry* findCodec(uint32_t code) {
    for (const CodecEntry& entry : readingTable) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

}  // namespace

ErrorCode loadImageFile(const char* name, RasterInfo& out) {
    std::FILE* file = std::fopen(name, readMode);
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    out.pixels = nullptr;
    out.palette = nullptr;
    const CodecEntry* entry = findCodec(fileExtensionCode(name));
    if (entry == nullptr) {
        std::fclose(file);
        return ErrorCode::BadFileName;
    }
    ErrorCode result = ErrorCode::Ok;
    // The codec lives on the stack; destroying it closes the file.
    if (entry->kind == CodecKind::Pcx) {
        PcxCodec codec(file, out, result, true);
    } else {
        BmpCodec codec(file, out, result, true);
    }
    if (result != ErrorCode::Ok) {
        RasterInfo::freePixels(out.pixels);
        out.pixels = nullptr;
        delete out.palette;
        out.palette = nullptr;
    }
    return result;
}

}  // namespace graphics
