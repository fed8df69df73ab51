// loadImageFile and loadImageMemory: the reading table chooses the codec by the
// extension code, and the same codec reads a file or a buffer.
#include <cstdio>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/platform.h"

namespace graphics {
namespace {

// Reads the source, whose stream is closed before this returns, with the codec
// of the extension code.
ErrorCode readPicture(const ByteSource& source, uint32_t code, RasterInfo& out) {
    out.pixels = nullptr;
    out.palette = nullptr;
    const CodecEntry* entry = findCodec(readingTable, code);
    if (entry == nullptr) {
        if (source.file != nullptr) std::fclose(source.file);
        return ErrorCode::BadFileName;
    }
    const ErrorCode result = runCodec(entry->kind, source, out, true);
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
    std::FILE* file = platform::openFile(name, readingTable.openMode);
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    return readPicture(file, fileExtensionCode(name), out);
}

ErrorCode loadImageMemory(const void* data, size_t size, uint32_t extensionCode, RasterInfo& out) {
    // The codecs read the buffer in place.
    return readPicture(ByteSource::memory(data, size), extensionCode, out);
}

}  // namespace graphics
