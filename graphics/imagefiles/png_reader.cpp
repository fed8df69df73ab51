// Reading PNG files through libpng into Indexed8 (palette and grey pictures of
// up to 8 bits) or Bgr24 (everything else, alpha laid over black).
//
// libpng reports errors by longjmp out of its error callback. Nothing that
// libpng may jump across has a destructor: the whole state of a read is one
// struct of plain fields, whatever is allocated is recorded in it, and
// PngCodec::read frees it after decodePng returns, whether or not it jumped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <png.h>

#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/imagefiles/png_codec.h"

namespace graphics {
namespace {

// libpng refuses larger extents itself; a raster's sizes are signed 16-bit.
constexpr png_uint_32 largestField = 32767;

// Deflate never expands data by more than this factor, so a file shorter than
// its claimed rows over this factor cannot hold them.
constexpr int64_t mostInflation = 1032;

// libpng's own bounds on memory for the ancillary chunks it still reads, and
// how many such chunks it keeps.
constexpr png_alloc_size_t largestChunk = png_alloc_size_t{8} << 20;
constexpr png_uint_32 mostKeptChunks = 256;

struct PngReadState {
    ByteReader* in;     // the file or bytes in memory libpng is fed from
    ErrorCode failure;  // what a jump out of libpng means
    png_structp png;
    png_infop info;
    // Allocated during the read; freed by the caller.
    uint8_t* pixels;     // the picture, zeroed
    Palette* palette;    // Indexed8 only
    uint8_t* withAlpha;  // one row of blue, green, red, alpha of a picture with alpha
    png_bytep* rows;     // where libpng writes each row
    // The picture's description once its header is read.
    PixelFormat format;
    int16_t width;
    int16_t height;
    int16_t pitch;
    bool alpha;
    bool interlaced;
};

void readBytes(png_structp png, png_bytep target, size_t count) {
    auto* s = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (!s->in->read(target, count)) {
        s->failure = ErrorCode::ReadError;
        png_error(png, "file ends early");
    }
}

// libpng's own message becomes the reason.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    failWith(ErrorCode::BadFormat, "PNG: %s", message);
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

uint8_t overBlack(uint8_t value, unsigned alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }

// The colours of a palette or grey picture, its transparency laid over black.
// Entries the file does not give stay black.
void fillColours(PngReadState& s, int colourType, int bitDepth) {
    ColourTriple colours[256] = {};
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparentGrey = nullptr;
    const bool transparency = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0 &&
                              png_get_tRNS(s.png, s.info, &alphas, &alphaCount, &transparentGrey) != 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(s.png, s.info, &entries, &count) == 0) count = 0;
        for (int i = 0; i < count && i < 256; ++i) {
            const unsigned alpha = transparency && alphas != nullptr && i < alphaCount ? alphas[i] : 255;
            colours[i] = ColourTriple{overBlack(entries[i].blue, alpha), overBlack(entries[i].green, alpha),
                                      overBlack(entries[i].red, alpha)};
        }
    } else {
        const int levels = 1 << bitDepth;
        for (int i = 0; i < levels; ++i) {
            const auto grey = static_cast<uint8_t>(i * 255 / (levels - 1));
            colours[i] = ColourTriple{grey, grey, grey};
        }
        if (transparency && transparentGrey != nullptr && transparentGrey->gray < levels) {
            colours[transparentGrey->gray] = ColourTriple{};
        }
    }
    s.palette->setColours(colours, 0, 256);
}

// The fewest bytes of compressed data that can hold the picture's rows.
int64_t leastCompressedSize(int64_t width, int64_t height, int bitDepth, int channels) {
    const int64_t filteredRow = 1 + (width * bitDepth * channels + 7) / 8;
    return filteredRow * height / mostInflation;
}

// Reads the header, sets the transformations that give the rows their format
// in memory, checks the sizes and allocates. False with s.failure set when the
// picture cannot be taken.
bool prepare(PngReadState& s) {
    png_read_info(s.png, s.info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);

    const bool indexed = colourType == PNG_COLOR_TYPE_PALETTE || (colourType == PNG_COLOR_TYPE_GRAY && bitDepth <= 8);
    s.format = indexed ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
    RasterInfo described;
    const ErrorCode sized = describePicture(s.format, width, height, 0, described);
    if (sized != ErrorCode::Ok) {
        s.failure = sized;
        return false;
    }
    if (leastCompressedSize(width, height, bitDepth, png_get_channels(s.png, s.info)) > s.in->remaining()) {
        s.failure = failWith(ErrorCode::ReadError, "PNG of %u x %u pixels cannot fit in the %lld bytes left",
                             static_cast<unsigned>(width), static_cast<unsigned>(height),
                             static_cast<long long>(s.in->remaining()));
        return false;
    }
    s.width = described.width;
    s.height = described.height;
    s.pitch = described.pitch;

    if (indexed) {
        if (bitDepth < 8) png_set_packing(s.png);  // one index per byte, unscaled
    } else {
        if (bitDepth == 16) png_set_scale_16(s.png);
        if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(s.png);
        if (png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(s.png);
        png_set_bgr(s.png);
    }
    // Rows with alpha are laid over black one at a time, so libpng must hand
    // out each pass's rows as they come instead of building the whole picture.
    s.alpha =
        !indexed && ((colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0);
    s.interlaced = interlace != PNG_INTERLACE_NONE;
    if (!s.alpha) png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const int channels = png_get_channels(s.png, s.info);
    const size_t rowBytes = png_get_rowbytes(s.png, s.info);
    if (png_get_bit_depth(s.png, s.info) != 8 ||
        channels != (indexed   ? 1
                     : s.alpha ? 4
                               : 3) ||
        rowBytes != static_cast<size_t>(channels) * width) {
        s.failure = failWith(ErrorCode::BadFormat, "PNG of bit depth %d and colour type %d is not supported", bitDepth,
                             colourType);
        return false;
    }

    s.failure = ErrorCode::OutOfMemory;
    s.pixels = RasterInfo::allocClearedPixels(described.size);
    if (s.pixels == nullptr) return false;
    if (indexed) {
        s.palette = new (std::nothrow) Palette;
        if (s.palette == nullptr) return false;
        fillColours(s, colourType, bitDepth);
    }
    if (s.alpha) {
        s.withAlpha = static_cast<uint8_t*>(std::malloc(rowBytes));
        if (s.withAlpha == nullptr) return false;
    } else {
        s.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
        if (s.rows == nullptr) return false;
        for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = s.pixels + static_cast<size_t>(y) * s.pitch;
    }
    s.failure = ErrorCode::BadFormat;
    return true;
}

// The rows of a picture with alpha, one at a time through a row of its own,
// each laid over black where it belongs: an interlaced picture comes as seven
// passes of smaller pictures, of which libpng skips the empty ones.
void readRowsOverBlack(PngReadState& s) {
    const int passes = s.interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const png_uint_32 columns = s.interlaced ? PNG_PASS_COLS(png_uint_32(s.width), pass) : png_uint_32(s.width);
        const png_uint_32 rows = s.interlaced ? PNG_PASS_ROWS(png_uint_32(s.height), pass) : png_uint_32(s.height);
        if (columns == 0 || rows == 0) continue;
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(s.png, s.withAlpha, nullptr);
            const png_uint_32 y = s.interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
            uint8_t* target = s.pixels + static_cast<ptrdiff_t>(y) * s.pitch;
            const uint8_t* source = s.withAlpha;
            for (png_uint_32 c = 0; c < columns; ++c, source += 4) {
                uint8_t* pixel = target + 3 * (s.interlaced ? PNG_COL_FROM_PASS_COL(c, pass) : c);
                pixel[0] = overBlack(source[0], source[3]);
                pixel[1] = overBlack(source[1], source[3]);
                pixel[2] = overBlack(source[2], source[3]);
            }
        }
    }
}

// The source, the limits and the chunks skipped, for every read.
void setUpReading(PngReadState& s) {
    png_set_read_fn(s.png, &s, readBytes);
    png_set_user_limits(s.png, largestField, largestField);
    png_set_chunk_malloc_max(s.png, largestChunk);
    png_set_chunk_cache_max(s.png, mostKeptChunks);
    // Only IHDR, PLTE, tRNS, IDAT and IEND matter for the pixels; every other
    // chunk is skipped unread, so that none of them can make libpng take
    // memory for the length it claims.
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

// Every libpng call of a read. Returns false after a jump out of libpng or a
// refusal, with s.failure saying why.
bool decodePng(PngReadState& s) {
    if (setjmp(png_jmpbuf(s.png)) != 0) return false;
    setUpReading(s);
    if (!prepare(s)) return false;
    if (s.alpha) {
        readRowsOverBlack(s);
    } else {
        png_read_image(s.png, s.rows);
    }
    return true;
}

// Only the header chunks, for describePng.
bool readInfoOnly(PngReadState& s, StoredForm& form) {
    if (setjmp(png_jmpbuf(s.png)) != 0) return false;
    setUpReading(s);
    png_read_info(s.png, s.info);
    form.bitsPerPixel = png_get_bit_depth(s.png, s.info) * png_get_channels(s.png, s.info);
    form.compression = "deflate";
    form.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    return true;
}

// A state fed from in, with libpng's structures made; false (failure set)
// when they cannot be.
bool startState(ByteReader& in, PngReadState& s) {
    s.in = &in;
    s.failure = ErrorCode::BadFormat;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (s.png == nullptr) {
        s.failure = ErrorCode::OutOfMemory;
        return false;
    }
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) s.failure = ErrorCode::OutOfMemory;
    return s.info != nullptr;
}

}  // namespace

ErrorCode describePng(const ByteSource& source, StoredForm& form) {
    form = StoredForm{};
    if (!source.readable()) return ErrorCode::ReadError;
    ByteReader in(source);
    PngReadState s{};
    if (!startState(in, s) && s.png == nullptr) return s.failure;
    const bool described = s.info != nullptr && readInfoOnly(s, form);
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    if (!described) {
        form = StoredForm{};
        return s.failure;
    }
    return ErrorCode::Ok;
}

ErrorCode PngCodec::read(RasterInfo& raster) {
    raster.pixels = nullptr;
    raster.palette = nullptr;
    if (!input.readable()) return ErrorCode::ReadError;
    ByteReader in(input);
    PngReadState s{};
    if (!startState(in, s) && s.png == nullptr) return s.failure;
    const bool decoded = s.info != nullptr && decodePng(s);
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    std::free(s.withAlpha);
    std::free(s.rows);
    if (!decoded) {
        RasterInfo::freePixels(s.pixels);
        delete s.palette;
        return s.failure;
    }
    raster = RasterInfo(s.pixels, s.format, 0, s.width, s.height, s.pitch);
    raster.palette = s.palette;
    return ErrorCode::Ok;
}

}  // namespace graphics
