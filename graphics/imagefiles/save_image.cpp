// saveImageFile and its writing table.
#include <cstdio>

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

constexpr const char* writeMode = "wb";
constexpr CodecEntry writingTable[] = {
    {extensionCode("PCX"), CodecKind::Pcx},
    {extensionCode("BMP"), CodecKind::Bmp},
    {extensionCode("DIB"), CodecKind::Bmp},
    {extensionCode("RLE"), CodecKind::Bmp},
};

const CodecEntry* findCodec(uint32_t code) {
    for (const CodecEntry& entry : writingTable) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

}  // namespace

ErrorCode saveImageFile(const char* name, const RasterInfo& raster) {
    // The extension is looked at first, so a name the table does not know
    // never makes or empties a file.
    const CodecEntry* entry = findCodec(fileExtensionCode(name));
    if (entry == nullptr) return ErrorCode::BadFileName;
    std::FILE* file = std::fopen(name, writeMode);
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    ErrorCode result = ErrorCode::Ok;
    // The codecs take a modifiable raster for reading; writing leaves it as it is.
    RasterInfo source = raster;
    // The codec lives on the stack; destroying it closes the file.
    if (entry->kind == CodecKind::Pcx) {
        PcxCodec codec(file, source, result, false);
    } else {
        BmpCodec codec(file, source, result, false);
    }
    return result;
}

}  // namespace graphics
