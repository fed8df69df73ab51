// loadImageFile and loadImageMemory: the reading table chooses the codec by the
// extension code, and the same codec reads a file or a buffer.
#include <cstdio>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/imagefiles/memory_stream.h"

namespace graphics {
namespace {

// Reads the open stream, which is closed before this returns, with the codec
// of the extension code.
ErrorCode readPicture(std::FILE* file, uint32_t code, RasterInfo& out) {
    out.pixels = nullptr;
    out.palette = nullptr;
    const CodecEntry* entry = findCodec(readingTable, code);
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

}  // namespace

ErrorCode loadImageFile(const char* name, RasterInfo& out) {
    // The file is opened before the extension is looked at, so a missing file
    // is CannotOpenFile whatever its name.
    std::FILE* file = std::fopen(name, readingTable.openMode);
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    return readPicture(file, fileExtensionCode(name), out);
}

ErrorCode loadImageMemory(const void* data, size_t size, uint32_t extensionCode, RasterInfo& out) {
    std::FILE* stream = openMemoryStream(data, size);
    if (stream == nullptr) {
        out.pixels = nullptr;
        out.palette = nullptr;
        return ErrorCode::OutOfMemory;
    }
    return readPicture(stream, extensionCode, out);
}

}  // namespace graphics
