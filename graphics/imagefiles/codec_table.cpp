// The still-picture codecs, one row each; a new format is a new row here and its codec files.
#include "graphics/imagefiles/codec_table.h"

#include <iterator>

#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/gif_codec.h"
#include "graphics/imagefiles/lbm_codec.h"
#include "graphics/imagefiles/pcx_codec.h"
#include "graphics/imagefiles/png_codec.h"
#include "graphics/imagefiles/tga_codec.h"

namespace graphics {
namespace {

// A codec does its job inside its constructor and closes the stream when it goes.
template <class Codec>
ErrorCode readWith(const ByteSource& source, RasterInfo& raster) {
    ErrorCode result = ErrorCode::Ok;
    Codec codec(source, raster, result, true);
    return result;
}

template <class Codec>
ErrorCode writeWith(std::FILE* file, const RasterInfo& raster) {
    ErrorCode result = ErrorCode::Ok;
    // The codecs take a modifiable raster for reading; writing leaves it as it is.
    RasterInfo source = raster;
    Codec codec(file, source, result, false);
    return result;
}

// Searched from the top; the first row that lists an extension decides.
// DIB and RLE are further names of the bitmap family, IFF of the Deluxe Paint one.
constexpr PictureCodec pictureCodecs[] = {
    {"PCX", "PCX", readWith<PcxCodec>, writeWith<PcxCodec>, describePcx},
    {"BMP", "BMP DIB RLE", readWith<BmpCodec>, writeWith<BmpCodec>, describeBmp},
    {"PNG", "PNG", readWith<PngCodec>, writeWith<PngCodec>, describePng},
    {"GIF", "GIF", readWith<GifCodec>, writeWith<GifCodec>, describeGif},
    {"TGA", "TGA", readWith<TgaCodec>, writeWith<TgaCodec>, describeTga},
    {"LBM", "LBM IFF", readWith<LbmCodec>, nullptr, describeLbm},
};

const PictureCodec* findRow(uint32_t code, bool reading) {
    for (const PictureCodec& row : pictureCodecs) {
        if ((reading ? row.read != nullptr : row.write != nullptr) && listsExtension(row.extensions, code)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

const PictureCodec* findPictureReader(uint32_t code) { return findRow(code, true); }
const PictureCodec* findPictureWriter(uint32_t code) { return findRow(code, false); }

void listPictureExtensions(bool writers, char* out, size_t size) {
    if (size == 0) return;
    size_t used = 0;
    out[0] = '\0';
    auto append = [&](char c) {
        if (used + 1 < size) {
            out[used++] = c;
            out[used] = '\0';
        }
    };
    for (const PictureCodec& row : pictureCodecs) {
        if (writers ? row.write == nullptr : row.read == nullptr) continue;
        for (const char* p = row.extensions; *p != '\0'; ++p) {
            if (*p == ' ') {
                append(',');
                append(' ');
            } else {
                if (used > 0 && p == row.extensions) {
                    append(',');
                    append(' ');
                }
                append(*p);
            }
        }
    }
}

}  // namespace graphics
