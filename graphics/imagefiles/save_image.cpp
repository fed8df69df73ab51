// saveImageFile: the writing table chooses the codec by the name's extension.
#include <cstdio>

#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"

namespace graphics {

ErrorCode saveImageFile(const char* name, const RasterInfo& raster) {
    // The extension is looked at first, so a name the table does not know
    // never makes or empties a file.
    const CodecEntry* entry = findCodec(writingTable, fileExtensionCode(name));
    if (entry == nullptr) return ErrorCode::BadFileName;
    std::FILE* file = std::fopen(name, writingTable.openMode);
    if (file == nullptr) return ErrorCode::CannotOpenFile;
    // The codecs take a modifiable raster for reading; writing leaves it as it is.
    RasterInfo source = raster;
    return runCodec(entry->kind, file, source, false);
}

}  // namespace graphics
