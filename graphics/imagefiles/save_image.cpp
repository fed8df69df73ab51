// saveImageFile: the codec table chooses the codec by the name's extension,
// and the picture reaches its name only once it is completely written.
#include <cstdio>

#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/imagefiles/replacing_file.h"

namespace graphics {

ErrorCode saveImageFile(const char* name, const RasterInfo& raster) {
    // The extension is looked at first, so a name the table does not know
    // never makes or changes a file.
    const PictureCodec* codec = findPictureWriter(fileExtensionCode(name));
    if (codec == nullptr) return ErrorCode::BadFileName;
    ReplacingFile target(name);
    std::FILE* file = target.release();
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    const ErrorCode result = codec->write(file, raster);
    if (result != ErrorCode::Ok) return result;  // the temporary file goes, the old picture stays
    return target.commit() ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
