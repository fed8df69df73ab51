// saveImageFile: the writing table chooses the codec by the name's extension,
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
    const CodecEntry* entry = findCodec(writingTable, fileExtensionCode(name));
    if (entry == nullptr) return ErrorCode::BadFileName;
    ReplacingFile target(name);
    std::FILE* file = target.release();
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    // The codecs take a modifiable raster for reading; writing leaves it as it is.
    RasterInfo source = raster;
    const ErrorCode result = runCodec(entry->kind, file, source, false);
    if (result != ErrorCode::Ok) return result;  // the temporary file goes, the old picture stays
    return target.commit() ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
