// The reading and writing tables of the still-picture codecs.
#include "graphics/imagefiles/codec_table.h"

#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/gif_codec.h"
#include "graphics/imagefiles/lbm_codec.h"
#include "graphics/imagefiles/pcx_codec.h"
#include "graphics/imagefiles/png_codec.h"
#include "graphics/imagefiles/tga_codec.h"

namespace graphics {

// DIB and RLE are further names of the bitmap family.
const CodecTable readingTable = {"rb",
                                 {{extensionCode("PCX"), CodecKind::Pcx},
                                  {extensionCode("BMP"), CodecKind::Bmp},
                                  {extensionCode("DIB"), CodecKind::Bmp},
                                  {extensionCode("RLE"), CodecKind::Bmp},
                                  {extensionCode("PNG"), CodecKind::Png},
                                  {extensionCode("GIF"), CodecKind::Gif},
                                  {extensionCode("TGA"), CodecKind::Tga},
                                  {extensionCode("LBM"), CodecKind::Lbm},
                                  {extensionCode("IFF"), CodecKind::Lbm}}};

// LBM is read only.
const CodecTable writingTable = {"wb",
                                 {{extensionCode("PCX"), CodecKind::Pcx},
                                  {extensionCode("BMP"), CodecKind::Bmp},
                                  {extensionCode("DIB"), CodecKind::Bmp},
                                  {extensionCode("RLE"), CodecKind::Bmp},
                                  {extensionCode("PNG"), CodecKind::Png},
                                  {extensionCode("GIF"), CodecKind::Gif},
                                  {extensionCode("TGA"), CodecKind::Tga}}};

const CodecEntry* findCodec(const CodecTable& table, uint32_t code) {
    for (const CodecEntry& entry : table.entries) {
        // Unused rows have code 0, which is also the code of a name without extension.
        if (entry.code == code && code != 0) return &entry;
    }
    return nullptr;
}

ErrorCode runCodec(CodecKind kind, const ByteSource& source, RasterInfo& raster, bool reading) {
    ErrorCode result = ErrorCode::Ok;
    switch (kind) {
        case CodecKind::Pcx: {
            PcxCodec codec(source, raster, result, reading);
            break;
        }
        case CodecKind::Bmp: {
            BmpCodec codec(source, raster, result, reading);
            break;
        }
        case CodecKind::Png: {
            PngCodec codec(source, raster, result, reading);
            break;
        }
        case CodecKind::Gif: {
            GifCodec codec(source, raster, result, reading);
            break;
        }
        case CodecKind::Tga: {
            TgaCodec codec(source, raster, result, reading);
            break;
        }
        case CodecKind::Lbm: {
            LbmCodec codec(source, raster, result, reading);
            break;
        }
    }
    return result;
}

}  // namespace graphics
