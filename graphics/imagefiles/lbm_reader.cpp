// Reading IFF ILBM and PBM files: the chunks of the FORM are walked once;
// BMHD, CMAP, CAMG and BODY matter, every other chunk is stepped over.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/progress_hook.h"
#include "graphics/imagefiles/lbm_codec.h"

namespace graphics {
namespace {

// Loads IFF pictures by walking the chunks up to BODY, then unpacking BODY row by row into 8-bit
// indices. readHeaders collects and checks what the chunks say and leaves the reader at the first
// byte of BODY; describeLbm stops there, while LbmCodec::read goes on from that position through
// readBody. Colours are adjusted after the pixels are in: half-brite shades first, then black for
// what is masked or transparent. Chunks behind BODY are not read, so colours or modes there have
// no effect.
constexpr uint32_t chunkId(const char (&name)[5]) {
    return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) | (uint32_t(uint8_t(name[2])) << 8) |
           uint32_t(uint8_t(name[3]));
}

// Lasso passes the header check but no branch acts on it, so such a picture is read as if it had
// no mask.
enum class Masking : uint8_t { None = 0, MaskPlane = 1, TransparentColour = 2, Lasso = 3 };
enum class Compression : uint8_t { None = 0, ByteRun1 = 1 };

constexpr uint32_t halfBriteMode = 0x80;
constexpr uint32_t holdAndModifyMode = 0x800;

struct BitmapHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t planes = 0;
    Masking masking = Masking::None;
    Compression compression = Compression::None;
    uint16_t transparentColour = 0;
};

// ByteRun1: a signed count n; 0..127 copies n + 1 bytes, -1..-127 repeats the
// next byte 1 - n times, -128 does nothing. Fills exactly length bytes.
ErrorCode unpackRow(ByteReader& reader, uint8_t* out, size_t length) {
    size_t done = 0;
    while (done < length) {
        uint8_t countByte = 0;
        if (!reader.readU8(countByte)) return ErrorCode::ReadError;
        // The byte 0xFE becomes -2, a run of 1 - (-2) = 3 copies of the next byte; 0x02 copies the
        // 3 bytes that follow.
        const auto n = static_cast<int8_t>(countByte);
        // Has to come before the repeat branch, which would take it as a run of 129.
        if (n == -128) continue;
        if (n >= 0) {
            const size_t count = static_cast<size_t>(n) + 1;
            // Checked before anything is written: a run may not carry over into the next plane or
            // row, since each call fills one line.
            if (count > length - done) return failWith(ErrorCode::BadFormat, "LBM run goes past the end of its row");
            if (!reader.read(out + done, count))
                return failWith(ErrorCode::ReadError, "LBM BODY ends before the last row");
            done += count;
        } else {
            const size_t count = static_cast<size_t>(1 - n);
            uint8_t value = 0;
            if (count > length - done) return failWith(ErrorCode::BadFormat, "LBM run goes past the end of its row");
            if (!reader.readU8(value)) return failWith(ErrorCode::ReadError, "LBM BODY ends before the last row");
            std::memset(out + done, value, count);
            done += count;
        }
    }
    return ErrorCode::Ok;
}

ErrorCode readRow(ByteReader& reader, Compression compression, uint8_t* out, size_t length) {
    if (compression == Compression::ByteRun1) return unpackRow(reader, out, length);
    return reader.read(out, length) ? ErrorCode::Ok : ErrorCode::ReadError;
}

// Sets bit `plane` of each pixel whose bit is set in the plane's row.
void addPlane(const uint8_t* planeRow, int plane, uint8_t* row, int32_t width) {
    // Bits are only ever set here, so the caller has to zero the row before the first plane. Pixel
    // x = 10 is in byte 1 under the mask 0x80 >> 2 = 0x20, the leftmost pixel being the top bit.
    const auto bit = static_cast<uint8_t>(1u << plane);
    for (int32_t x = 0; x < width; ++x) {
        if ((planeRow[x >> 3] & (0x80 >> (x & 7))) != 0) row[x] |= bit;
    }
}

// Where a mask plane leaves pixels out they take the first index the planes
// cannot reach, so that no drawn pixel shares it; with 8 planes there is none
// and they take the header's transparent colour.
uint8_t maskedIndex(const BitmapHeader& h) {
    // 5 planes reach indices 0 to 31, so masked pixels get 32. With 8 planes the cast keeps the
    // low byte of the transparent colour.
    return h.planes < 8 ? static_cast<uint8_t>(1u << h.planes) : static_cast<uint8_t>(h.transparentColour);
}

ErrorCode readBody(ByteReader& reader, const BitmapHeader& h, bool chunky, RasterInfo& picture) {
    const int32_t width = picture.width;
    // Rows are padded in the file: to an even number of bytes when chunky, to a multiple of 16
    // pixels per plane when planar. Width 17 gives 18 bytes chunky and 32 / 16 * 2 = 4 bytes
    // planar.
    const size_t planeBytes =
        chunky ? static_cast<size_t>(width + (width & 1)) : static_cast<size_t>((width + 15) / 16 * 2);
    // The mask plane follows the colour planes of each row. A chunky picture is read without one,
    // whatever its masking field says.
    const int planeCount = chunky ? 1 : h.planes + (h.masking == Masking::MaskPlane ? 1 : 0);
    std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[planeBytes]);
    if (line == nullptr) return ErrorCode::OutOfMemory;
    for (int32_t y = 0; y < picture.height; ++y) {
        reportProgress(y, picture.height);
        uint8_t* row = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
        if (chunky) {
            const ErrorCode got = readRow(reader, h.compression, line.get(), planeBytes);
            if (got != ErrorCode::Ok) return got;
            std::memcpy(row, line.get(), static_cast<size_t>(width));
            continue;
        }
        std::memset(row, 0, static_cast<size_t>(width));
        for (int plane = 0; plane < planeCount; ++plane) {
            const ErrorCode got = readRow(reader, h.compression, line.get(), planeBytes);
            if (got != ErrorCode::Ok) return got;
            if (plane < h.planes) {
                addPlane(line.get(), plane, row, width);
                continue;
            }
            // The mask plane: a clear bit leaves the pixel out.
            const uint8_t hidden = maskedIndex(h);
            for (int32_t x = 0; x < width; ++x) {
                // The mask comes last, so it replaces whatever index the colour planes built up.
                if ((line[x >> 3] & (0x80 >> (x & 7))) == 0) row[x] = hidden;
            }
        }
    }
    return ErrorCode::Ok;
}

// What the chunks before BODY say, checked; the reader then stands at the BODY's data.
struct LbmHeaders {
    BitmapHeader header;
    ColourTriple colours[256] = {};
    uint32_t mode = 0;    // CAMG
    bool chunky = false;  // PBM rather than ILBM
};

ErrorCode readHeaders(ByteReader& reader, LbmHeaders& out) {
    uint32_t form = 0, formSize = 0, formType = 0;
    if (!reader.seek(0) || !reader.readU32BigEndian(form) || !reader.readU32BigEndian(formSize) ||
        !reader.readU32BigEndian(formType)) {
        return failWith(ErrorCode::ReadError, "LBM file is too short for its FORM header");
    }
    out.chunky = formType == chunkId("PBM ");
    const bool chunky = out.chunky;
    if (form != chunkId("FORM"))
        return failWith(ErrorCode::BadFormat, "LBM files start with \"FORM\", this one does not");
    if (formType != chunkId("ILBM") && !chunky) {
        return failWith(ErrorCode::BadFormat, "LBM FORM holds no ILBM or PBM picture");
    }
    // A FORM that claims more than the file holds ends where the file does.
    const int64_t formEnd = int64_t{formSize} + 8 < reader.length() ? int64_t{formSize} + 8 : reader.length();

    BitmapHeader& h = out.header;
    bool haveHeader = false;
    ColourTriple(&colours)[256] = out.colours;
    int colourCount = 0;
    uint32_t& mode = out.mode;
    bool haveBody = false;
    while (reader.position() + 8 <= formEnd) {
        uint32_t id = 0, length = 0;
        if (!reader.readU32BigEndian(id) || !reader.readU32BigEndian(length)) return ErrorCode::ReadError;
        // Fixed before the chunk's data are read, so a branch below may leave part of them unread
        // and the seek still finds the next chunk.
        const int64_t chunkEnd = reader.position() + length;
        if (id == chunkId("BMHD")) {
            uint8_t masking = 0, compression = 0;
            if (length < 20)
                return failWith(ErrorCode::BadFormat, "LBM BMHD chunk of %u bytes is shorter than 20",
                                static_cast<unsigned>(length));
            // The 4 skipped bytes lie between height and planes, the single one between
            // compression and the transparent colour. These reads take 14 bytes; the seek below
            // passes the rest.
            if (!reader.readU16BigEndian(h.width) || !reader.readU16BigEndian(h.height) || !reader.skip(4) ||
                !reader.readU8(h.planes) || !reader.readU8(masking) || !reader.readU8(compression) || !reader.skip(1) ||
                !reader.readU16BigEndian(h.transparentColour)) {
                return ErrorCode::ReadError;
            }
            if (masking > 3) return failWith(ErrorCode::BadFormat, "LBM masking %d is not one of 0 to 3", masking);
            if (compression > 1) return failWith(ErrorCode::BadFormat, "LBM compression %d is not 0 or 1", compression);
            h.masking = static_cast<Masking>(masking);
            h.compression = static_cast<Compression>(compression);
            haveHeader = true;
        } else if (id == chunkId("CMAP")) {
            // Three bytes make a colour, so 96 bytes give 32 entries. Entries beyond 256 are
            // dropped, as colours has no room for them.
            colourCount = static_cast<int>(length / 3 < 256 ? length / 3 : 256);
            for (int i = 0; i < colourCount; ++i) {
                uint8_t rgb[3];
                if (!reader.read(rgb, 3)) return ErrorCode::ReadError;
                colours[i] = ColourTriple{rgb[2], rgb[1], rgb[0]};
            }
        } else if (id == chunkId("CAMG")) {
            if (length >= 4 && !reader.readU32BigEndian(mode)) return ErrorCode::ReadError;
        } else if (id == chunkId("BODY")) {
            haveBody = true;
            // Leaves before the seek below, which would move the reader past the pixels.
            break;
        }
        // Chunks are padded to an even length.
        if (!reader.seek(chunkEnd + (length & 1))) return ErrorCode::ReadError;
    }
    if (!haveHeader) return failWith(ErrorCode::BadFormat, "LBM file has no BMHD chunk before its BODY");
    if (!haveBody) return failWith(ErrorCode::BadFormat, "LBM file has no BODY chunk");
    // Tested after the walk, because CAMG can stand before or after BMHD.
    if ((mode & holdAndModifyMode) != 0)
        return failWith(ErrorCode::BadFormat, "LBM hold-and-modify pictures are not supported");
    if (chunky ? h.planes != 8 : (h.planes < 1 || h.planes > 8)) {
        return failWith(ErrorCode::BadFormat, "LBM with %d planes is not supported (%s)", h.planes,
                        chunky ? "PBM takes 8" : "1 to 8");
    }

    return ErrorCode::Ok;
}

}  // namespace

// Reports the depth and coding only when readHeaders accepts the file. The size and length checks
// of read are not made, so a picture described here can still fail to load.
ErrorCode describeLbm(const ByteSource& source, StoredForm& form) {
    form = StoredForm{};
    if (!source.readable()) return ErrorCode::ReadError;
    ByteReader reader(source);
    LbmHeaders headers;
    const ErrorCode headed = readHeaders(reader, headers);
    if (headed != ErrorCode::Ok) return headed;
    form.bitsPerPixel = headers.header.planes;
    form.compression = headers.header.compression == Compression::ByteRun1 ? "ByteRun1" : "none";
    return ErrorCode::Ok;
}

ErrorCode LbmCodec::read(RasterInfo& raster) {
    raster.pixels = nullptr;
    raster.palette = nullptr;
    if (!input.readable()) return ErrorCode::ReadError;
    ByteReader reader(input);
    LbmHeaders headers;
    const ErrorCode headed = readHeaders(reader, headers);
    if (headed != ErrorCode::Ok) return headed;
    const BitmapHeader& h = headers.header;
    ColourTriple(&colours)[256] = headers.colours;
    const uint32_t mode = headers.mode;
    const bool chunky = headers.chunky;
    RasterInfo picture;
    const ErrorCode sized = describePicture(PixelFormat::Indexed8, h.width, h.height, 0, picture);
    if (sized != ErrorCode::Ok) return sized;
    // Each row of each plane takes at least one byte coded, its full length plain.
    const int64_t planeBytes = chunky ? h.width + (h.width & 1) : (h.width + 15) / 16 * 2;
    const int64_t rowsPlanes = int64_t{h.height} * (chunky ? 1 : h.planes);
    // A coded row needs at least a count byte and a data byte. For 320 by 200 with 5 planes that
    // is 1000 * 2 = 2000 bytes, against 1000 * 40 = 40000 plain. A mask plane is not counted,
    // which keeps this a lower bound.
    const int64_t least = h.compression == Compression::None ? rowsPlanes * planeBytes : rowsPlanes * 2;
    if (reader.remaining() < least) {
        return failWith(ErrorCode::ReadError, "LBM of %d rows needs at least %lld bytes but the file has %lld left",
                        h.height, static_cast<long long>(least), static_cast<long long>(reader.remaining()));
    }

    picture.pixels = RasterInfo::allocPixels(picture.size);
    picture.palette = new (std::nothrow) Palette;
    // Frees both allocations through the captured picture. raster still has the null pointers set
    // at the start, so the caller is left with nothing to free.
    auto fail = [&picture](ErrorCode code) {
        RasterInfo::freePixels(picture.pixels);
        delete picture.palette;
        return code;
    };
    if (picture.pixels == nullptr || picture.palette == nullptr) return fail(ErrorCode::OutOfMemory);
    const ErrorCode body = readBody(reader, h, chunky, picture);
    if (body != ErrorCode::Ok) return fail(body);

    // With six planes, index 32 + i shows colour i at half strength: red 200 at index 3 becomes
    // 100 at index 35. This overwrites what CMAP gave for 32 to 63, so it has to come before the
    // blackening below, which it could otherwise undo.
    if ((mode & halfBriteMode) != 0 && h.planes == 6) {
        for (int i = 0; i < 32; ++i) {
            const ColourTriple c = colours[i];
            colours[32 + i] = ColourTriple{uint8_t(c.blue >> 1), uint8_t(c.green >> 1), uint8_t(c.red >> 1)};
        }
    }
    // With 8 planes this entry is one the planes can reach, so drawn pixels of that index turn
    // black as well.
    if (h.masking == Masking::MaskPlane && !chunky) colours[maskedIndex(h)] = ColourTriple{};
    // The range test is needed because the 16-bit field can hold up to 65535.
    if (h.masking == Masking::TransparentColour && h.transparentColour < 256)
        colours[h.transparentColour] = ColourTriple{};
    picture.palette->setColours(colours, 0, 256);
    // Ownership of pixels and palette passes to the caller here, after the last step that can
    // fail.
    raster = picture;
    return ErrorCode::Ok;
}

}  // namespace graphics
