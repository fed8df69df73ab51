// loadImageFile and loadImageMemory: the codec table chooses the codec by the
// extension code, and the same codec reads a file or a buffer.
#include <cstdio>

#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/codec_reason.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/files.h"

namespace graphics {
namespace {

// Reads the source, whose stream is closed before this returns, with the codec
// of the extension code.
ErrorCode readPicture(const ByteSource& source, uint32_t code, RasterInfo& out) {
    out.pixels = nullptr;
    out.palette = nullptr;
    const PictureCodec* codec = findPictureReader(code);
    if (codec == nullptr) {
        if (source.file != nullptr) std::fclose(source.file);
        char known[96];
        listPictureExtensions(false, known, sizeof known);
        return failWith(ErrorCode::BadFileName, "no picture format reads this extension (%s do)", known);
    }
    const ErrorCode result = codec->read(source, out);
    if (result != ErrorCode::Ok) {
        releasePicture(out);
        return explainFailure(result, codec->name, "reading");
    }
    // A damaged part a codec passes over leaves no reason behind a success.
    clearFailureReason();
    return result;
}

}  // namespace

ErrorCode loadImageFile(const char* name, RasterInfo& out) {
    clearFailureReason();
    // The file is opened before the extension is looked at, so a missing file
    // is CannotOpenFile whatever its name.
    std::FILE* file = platform::openFile(name, pictureReadMode);
    if (file == nullptr) return failWith(ErrorCode::CannotOpenFile, "no such file, or it cannot be read");
    return readPicture(file, fileExtensionCode(name), out);
}

ErrorCode loadImageMemory(const void* data, size_t size, uint32_t extensionCode, RasterInfo& out) {
    // The codecs read the buffer in place.
    clearFailureReason();
    return readPicture(ByteSource::memory(data, size), extensionCode, out);
}

}  // namespace graphics
