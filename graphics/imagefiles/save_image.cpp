// saveImageFile: the codec table chooses the codec by the name's extension,
// and the picture reaches its name only once it is completely written.
#include <cstdio>

#include "graphics/core/failure_reason.h"
#include "graphics/imagefiles/codec_reason.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/imagefiles/replacing_file.h"

namespace graphics {

ErrorCode saveImageFile(const char* name, const RasterInfo& raster) {
    // The extension is looked at first, so a name the table does not know
    // never makes or changes a file.
    clearFailureReason();
    const PictureCodec* codec = findPictureWriter(fileExtensionCode(name));
    if (codec == nullptr) {
        char known[96];
        listPictureExtensions(true, known, sizeof known);
        return failWith(ErrorCode::BadFileName, "no picture format writes this extension (%s do)", known);
    }
    ReplacingFile target(name);
    std::FILE* file = target.release();
    if (file == nullptr) return failWith(ErrorCode::CannotOpenFile, "cannot create a file beside this name");
    const ErrorCode result = codec->write(file, raster);
    if (result != ErrorCode::Ok) {
        // The temporary file goes, the old picture stays.
        return explainFailure(result, codec->name, "writing");
    }
    if (!target.commit())
        return failWith(ErrorCode::WriteError, "cannot put the finished file in place of the old one");
    clearFailureReason();
    return ErrorCode::Ok;
}

}  // namespace graphics
