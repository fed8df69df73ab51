// loadImageFile: the reading table chooses the codec by the name's extension.
#include <cstdio>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"

namespace graphics {

ErrorCode loadImageFile(const char* name, RasterInfo& out) {
    // The file is opened before the extension is looked at, so a missing file
    // is CannotOpenFile whatever its name.
    std::FILE* file = std::fopen(name, readingTable.openMode);
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    out.pixels = nullptr;
    out.palette = nullptr;
    const CodecEntry* entry = findCodec(readingTable, fileExtensionCode(name));
    if (entry == nullptr) {
        std::fclose(file);
        return ErrorCode::BadFileName;
    }
    const ErrorCode result = runCodec(entry->kind, file, out, true);
    if (result != ErrorCode::Ok) {
        RasterInfo::freePixels(out.pixels);
        out.pixels = nullptr;
        delete out.palette;
        out.palette = nullptr;
    }
    return result;
}

}  // namespace graphics
