// The reading and writing tables of the still-picture codecs.
#include "graphics/imagefiles/codec_table.h"

#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/pcx_codec.h"
#include "graphics/imagefiles/png_codec.h"

namespace graphics {

// DIB and RLE are further names of the bitmap family.
const CodecTable readingTable = {"rb",
                                 {{extensionCode("PCX"), CodecKind::Pcx},
                                  {extensionCode("BMP"), CodecKind::Bmp},
                                  {extensionCode("DIB"), CodecKind::Bmp},
                                  {extensionCode("RLE"), CodecKind::Bmp},
                                  {extensionCode("PNG"), CodecKind::Png}}};

// Opening with "wb" empties a file that already exists. A name ending in RLE still gets plain
// rows, as BmpCodec::write has no run-length form.
const CodecTable writingTable = {"wb",
                                 {{extensionCode("PCX"), CodecKind::Pcx},
                                  {extensionCode("BMP"), CodecKind::Bmp},
                                  {extensionCode("DIB"), CodecKind::Bmp},
                                  {extensionCode("RLE"), CodecKind::Bmp},
                                  {extensionCode("PNG"), CodecKind::Png}}};

// The result points into the table, so it is valid as long as the table is. Code 0, which
// fileExtensionCode gives a name without a dot, matches no entry in either table and yields null.
const CodecEntry* findCodec(const CodecTable& table, uint32_t code) {
    for (const CodecEntry& entry : table.entries) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

ErrorCode runCodec(CodecKind kind, std::FILE* file, RasterInfo& raster, bool reading) {
    // The codec holds this by reference and reports through it; no method is called on the codec,
    // so its whole job runs inside its constructor and destructor.
    ErrorCode result = ErrorCode::Ok;
    switch (kind) {
        case CodecKind::Pcx: {
            // The braces end the codec's life before result is read below; returning from inside
            // them would copy result before the destructor had run.
            PcxCodec codec(file, raster, result, reading);
            break;
        }
        case CodecKind::Bmp: {
            BmpCodec codec(file, raster, result, reading);
            break;
        }
        case CodecKind::Png: {
            PngCodec codec(file, raster, result, reading);
            break;
        }
    }
    return result;
}

}  // namespace graphics
