// The reading and writing tables of the still-picture codecs.
#include "graphics/imagefiles/codec_table.h"

#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/pcx_codec.h"

namespace graphics {

// DIB and RLE are further names of the bitmap family.
const CodecTable readingTable = {"rb",
                                 {{extensionCode("PCX"), CodecKind::Pcx},
                                  {extensionCode("BMP"), CodecKind::Bmp},
                                  {extensionCode("DIB"), CodecKind::Bmp},
                                  {extensionCode("RLE"), CodecKind::Bmp}}};

const CodecTable writingTable = {"wb",
                                 {{extensionCode("PCX"), CodecKind::Pcx},
                                  {extensionCode("BMP"), CodecKind::Bmp},
                                  {extensionCode("DIB"), CodecKind::Bmp},
                                  {extensionCode("RLE"), CodecKind::Bmp}}};

const CodecEntry* findCodec(const CodecTable& table, uint32_t code) {
    for (const CodecEntry& entry : table.entries) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

ErrorCode runCodec(CodecKind kind, std::FILE* file, RasterInfo& raster, bool reading) {
    ErrorCode result = ErrorCode::Ok;
    if (kind == CodecKind::Pcx) {
        PcxCodec codec(file, raster, result, reading);
    } else {
        BmpCodec codec(file, raster, result, reading);
    }
    return result;
}

}  // namespace graphics
