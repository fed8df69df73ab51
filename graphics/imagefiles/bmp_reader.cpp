// Reading bitmap files: the headers, then plain, RLE8 or RLE4 rows into an
// Indexed8, Rgb555 or Bgr24 raster whose rows run from the top down.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/progress_hook.h"
#include "graphics/imagefiles/bmp_bit_fields.h"
#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/bmp_header.h"

namespace graphics {
namespace {

int64_t roundUp(int64_t value, int64_t multiple) { return (value + multiple - 1) / multiple * multiple; }

// How the stored pixels reach the raster.
enum class RowForm {
    Packed,   // 1, 2 or 4 bits: widened in place to a byte per pixel
    Copied,   // 8, 24 and 5-5-5 16 bits: the stored row is the raster's row
    Widened,  // other 16-bit and all 32-bit pixels: through their masks to Bgr24
};

struct RasterLayout {
    PixelFormat format;
    int64_t pitch;
    RowForm form;
};

constexpr uint32_t masks555[4] = {0x7C00, 0x03E0, 0x001F, 0};
constexpr uint32_t masksBgrx[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};

bool isBitFields(uint32_t compression) {
    return compression == static_cast<uint32_t>(BmpCompression::BitFields) ||
           compression == static_cast<uint32_t>(BmpCompression::AlphaBitFields);
}

// The masks of a 16- or 32-bit picture: its own with bit fields, else the fixed ones.
void pixelMasks(const BmpHeader& header, uint32_t (&masks)[4]) {
    const uint32_t(&chosen)[4] = isBitFields(header.compression) ? header.masks
                                 : header.bitCount == 16         ? masks555
                                                                 : masksBgrx;
    for (int i = 0; i < 4; ++i) masks[i] = chosen[i];
}

bool exactly555(const uint32_t (&masks)[4]) {
    for (int i = 0; i < 4; ++i) {
        if (masks[i] != masks555[i]) return false;
    }
    return true;
}

// False for a bit count the reader does not take. Wide, so that any width a
// header holds can be rounded before the sizes are checked. A packed row's
// pitch is a whole number of stored rows' worth of pixels, so that the stored
// row fits in the raster row's last part and widens into the row in place.
bool layoutFor(int bitCount, bool keep555, int64_t width, RasterLayout& layout) {
    switch (bitCount) {
        case 1: layout = {PixelFormat::Indexed8, roundUp(width, 32), RowForm::Packed}; return true;
        case 2: layout = {PixelFormat::Indexed8, roundUp(width, 16), RowForm::Packed}; return true;
        case 4: layout = {PixelFormat::Indexed8, roundUp(width, 8), RowForm::Packed}; return true;
        case 8: layout = {PixelFormat::Indexed8, roundUp(width, 4), RowForm::Copied}; return true;
        case 16:
            layout = keep555 ? RasterLayout{PixelFormat::Rgb555, roundUp(2 * width, 4), RowForm::Copied}
                             : RasterLayout{PixelFormat::Bgr24, roundUp(3 * width, 4), RowForm::Widened};
            return true;
        case 24: layout = {PixelFormat::Bgr24, roundUp(3 * width, 4), RowForm::Copied}; return true;
        case 32: layout = {PixelFormat::Bgr24, roundUp(3 * width, 4), RowForm::Widened}; return true;
        default: return false;
    }
}

// Bytes of one stored plain row, padding included.
int64_t storedRowBytes(int bitCount, int64_t width) { return roundUp(width * bitCount, 32) / 8; }

// Bytes of a stored row that hold pixels: the last row of a file may lack its padding.
int64_t rowPixelBytes(int bitCount, int64_t width) { return (width * bitCount + 7) / 8; }

// Some writers set bfOffBits to the start of the colour table of a palette
// picture; its pixels then follow the table's stored entries (biClrUsed of
// them, or all when it is 0 or out of range).
int64_t pixelDataOffset(const BmpHeader& header) {
    const int64_t offBits = header.pixelOffset;
    if (header.bitCount > 8 || offBits != header.colourTableOffset) return offBits;
    const uint32_t entries = 1u << header.bitCount;
    const uint32_t used = header.coloursUsed;
    const uint32_t stored = used >= 1 && used <= entries ? used : entries;
    return offBits + int64_t{header.colourEntrySize} * stored;
}

// Run-length forms exist for 4 and 8 bits only, bit fields for 16 and 32;
// JPEG and PNG data and everything else are not read.
bool compressionFits(uint32_t compression, int bitCount) {
    switch (static_cast<BmpCompression>(compression)) {
        case BmpCompression::Plain: return true;
        case BmpCompression::Rle8:
        case BmpCompression::Rle4: return bitCount == 4 || bitCount == 8;
        case BmpCompression::BitFields:
        case BmpCompression::AlphaBitFields: return bitCount == 16 || bitCount == 32;
        default: return false;
    }
}

uint8_t* rasterRow(const RasterInfo& raster, int32_t fileRow, int32_t rowStep) {
    const int32_t row = rowStep < 0 ? raster.height - 1 - fileRow : fileRow;
    return raster.pixels + static_cast<ptrdiff_t>(row) * raster.pitch;
}

// Widens count packed 4-bit pixels, high nibble first, from packed into row.
// packed may be the second half of row itself: each byte is read before its
// two pixels are stored, and those never reach a byte not yet read.
void unpackNibbles(const uint8_t* packed, uint8_t* row, int32_t count) {
    for (int32_t i = 0; i + 1 < count; i += 2) {
        const uint8_t b = packed[i / 2];
        row[i] = static_cast<uint8_t>(b >> 4);
        row[i + 1] = static_cast<uint8_t>(b & 0x0F);
    }
    if (count % 2 != 0) row[count - 1] = static_cast<uint8_t>(packed[count / 2] >> 4);
}

// Widens count packed pixels of 1 or 2 bits, leftmost in the high bits, as
// unpackNibbles does: packed may be the last part of row itself.
void unpackBits(const uint8_t* packed, uint8_t* row, int32_t count, int bits) {
    const int perByte = 8 / bits;
    const auto low = static_cast<uint8_t>((1 << bits) - 1);
    for (int32_t i = 0; i < count; i += perByte) {
        const uint8_t b = packed[i / perByte];
        for (int k = 0; k < perByte; ++k) row[i + k] = static_cast<uint8_t>((b >> (8 - bits * (k + 1))) & low);
    }
}

// 16-bit words keep bit 15 clear: it is not part of the pixel, and 15-bit
// values index 32768-entry tables.
void clearTopBits(uint8_t* row, int32_t width) {
    for (int32_t x = 0; x < width; ++x) row[2 * x + 1] &= 0x7F;
}

// Plain rows. Copied and packed rows are read straight into the raster (packed
// ones into a row's last part, then widened); the file's padding bytes land in
// the raster's padding, and a last row's missing padding becomes 0. Widened
// rows are taken from the reader's buffer in place where it holds them, else
// through one row of scratch memory; alphaSeen gathers their alpha.
ErrorCode readRowsOnce(ByteReader& in, const RasterInfo& raster, int bitCount, RowForm form,
                       const BitFieldPixels& fields, int32_t rowStep, uint8_t& alphaSeen) {
    const auto stored = static_cast<int32_t>(storedRowBytes(bitCount, raster.width));
    const auto needed = static_cast<int32_t>(rowPixelBytes(bitCount, raster.width));
    std::unique_ptr<uint8_t[]> scratch;
    for (int32_t fileRow = 0; fileRow < raster.height; ++fileRow) {
        reportProgress(fileRow, raster.height);
        uint8_t* row = rasterRow(raster, fileRow, rowStep);
        const int32_t present = in.remaining() < stored ? static_cast<int32_t>(in.remaining()) : stored;
        if (present < needed) {
            return failWith(ErrorCode::ReadError, "BMP row %d needs %d bytes but the file has %d left", fileRow, needed,
                            present);
        }
        if (form == RowForm::Widened) {
            const uint8_t* pixels = in.take(static_cast<size_t>(present));
            if (pixels == nullptr) {
                if (scratch == nullptr) scratch.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stored)]);
                if (scratch == nullptr) return ErrorCode::OutOfMemory;
                if (!in.read(scratch.get(), static_cast<size_t>(present))) return ErrorCode::ReadError;
                pixels = scratch.get();
            }
            fields.widenRow(pixels, row, raster.width, alphaSeen);
            std::memset(row + 3 * raster.width, 0, static_cast<size_t>(raster.pitch - 3 * raster.width));
            continue;
        }
        if (raster.pitch < stored) {
            // The widest rows, padded, pass the raster's 16-bit pitch: such a
            // picture has rows without padding, filled through scratch memory.
            if (scratch == nullptr) scratch.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stored)]);
            if (scratch == nullptr) return ErrorCode::OutOfMemory;
            if (!in.read(scratch.get(), static_cast<size_t>(present))) return ErrorCode::ReadError;
            std::memset(scratch.get() + present, 0, static_cast<size_t>(stored - present));
            if (form == RowForm::Packed && bitCount == 4) {
                unpackNibbles(scratch.get(), row, raster.pitch);
            } else if (form == RowForm::Packed) {
                unpackBits(scratch.get(), row, raster.pitch, bitCount);
            } else {
                std::memcpy(row, scratch.get(), static_cast<size_t>(raster.pitch));
            }
            if (bitCount == 16) clearTopBits(row, raster.width);
            continue;
        }
        uint8_t* target = form == RowForm::Packed ? row + raster.pitch - stored : row;
        if (!in.read(target, static_cast<size_t>(present))) return ErrorCode::ReadError;
        std::memset(target + present, 0, static_cast<size_t>(stored - present));
        if (form == RowForm::Packed) {
            if (bitCount == 4) {
                unpackNibbles(target, row, raster.pitch);
            } else {
                unpackBits(target, row, raster.pitch, bitCount);
            }
        }
        if (bitCount == 16) clearTopBits(row, raster.width);
    }
    return ErrorCode::Ok;
}

// An alpha channel that is 0 everywhere is one no writer filled in: the
// picture is opaque, and its rows are read once more without it. Only such
// files pay for a second reading.
ErrorCode readPlainRows(ByteReader& in, const RasterInfo& raster, int bitCount, RowForm form, BitFieldPixels& fields,
                        int32_t rowStep) {
    const int64_t start = in.position();
    uint8_t alphaSeen = 0;
    const ErrorCode read = readRowsOnce(in, raster, bitCount, form, fields, rowStep, alphaSeen);
    if (read != ErrorCode::Ok || !fields.hasAlpha() || alphaSeen != 0) return read;
    fields.ignoreAlpha();
    if (!in.seek(start)) return ErrorCode::ReadError;
    return readRowsOnce(in, raster, bitCount, form, fields, rowStep, alphaSeen);
}

// Run-length data: two-byte units that store runs and literal stretches or move
// the position. Every store is checked against the row's pitch first, so nothing
// is written outside the raster; data that ends before its end code is ReadError.
// The units are decoded from the byte reader's window in place, whole units at
// a time: a pointer in a register, where a call per byte costs RLE4 much of its speed.
class RleDecoder {
public:
    RleDecoder(ByteReader& in, const RasterInfo& raster, bool fourBit, int32_t rowStep)
        : in_(in), raster_(raster), fourBit_(fourBit), rowStep_(rowStep) {
        rowStart_ = rasterRow(raster_, 0, rowStep_);
    }

    ErrorCode decode() {
        for (;;) {
            size_t available = 0;
            const uint8_t* const start = in_.buffered(longestUnit, available);
            if (start == nullptr) return ErrorCode::ReadError;
            const uint8_t* next = start;
            const Outcome outcome = decodeHeld(next, start + available);
            in_.advance(static_cast<size_t>(next - start));
            switch (outcome) {
                case Outcome::Finished: return ErrorCode::Ok;
                case Outcome::Bad:
                    return failWith(ErrorCode::BadFormat, "BMP run-length data goes outside the picture");
                case Outcome::Short:
                    // The window held all the data there is, and the unit does not fit in it.
                    if (available < longestUnit && next == start) {
                        return failWith(ErrorCode::ReadError,
                                        "BMP run-length data ends before its end-of-picture mark");
                    }
                    break;
            }
        }
    }

private:
    // Two bytes, a literal of 255 bytes and its padding byte.
    static constexpr size_t longestUnit = 258;

    enum class Outcome { Finished, Bad, Short };

    // Decodes the whole units in [next, end), moving next past them.
    Outcome decodeHeld(const uint8_t*& next, const uint8_t* end) {
        const uint8_t* p = next;
        Outcome outcome = Outcome::Short;
        while (end - p >= 2) {
            const uint8_t count = p[0];
            const uint8_t value = p[1];
            if (count != 0) {
                if (!fits(count)) return finish(next, p, Outcome::Bad);
                storeRun(count, value);
                p += 2;
                continue;
            }
            if (value == 0) {  // end of row
                p += 2;
                if (!moveTo(row_ + 1, 0)) return finish(next, p, Outcome::Finished);
            } else if (value == 1) {  // end of picture
                return finish(next, p + 2, Outcome::Finished);
            } else if (value == 2) {  // delta
                if (end - p < 4) break;
                const int32_t column = column_ + p[2];
                const int32_t row = row_ + p[3];
                p += 4;
                // Past the last row there is nothing left to store.
                if (!moveTo(row, column)) return finish(next, p, Outcome::Finished);
                if (column_ > raster_.pitch) return finish(next, p, Outcome::Bad);
            } else {
                if (!fits(value)) return finish(next, p, Outcome::Bad);
                const int32_t bytes = fourBit_ ? (value + 1) / 2 : value;
                const int32_t padded = bytes + bytes % 2;  // literals are padded to an even number
                if (end - p < 2 + padded) break;
                storeLiteral(p + 2, value);
                p += 2 + padded;
            }
        }
        return finish(next, p, outcome);
    }

    static Outcome finish(const uint8_t*& next, const uint8_t* p, Outcome outcome) {
        next = p;
        return outcome;
    }

    bool fits(int32_t pixels) const { return column_ + pixels <= raster_.pitch; }

    // False when the row lies past the last one.
    bool moveTo(int32_t row, int32_t column) {
        if (row >= raster_.height) return false;
        if (row != row_) rowStart_ = rasterRow(raster_, row, rowStep_);
        row_ = row;
        column_ = column;
        return true;
    }

    void storeRun(uint8_t count, uint8_t value) {
        uint8_t* out = rowStart_ + column_;
        if (fourBit_) {
            const auto high = static_cast<uint8_t>(value >> 4);
            const auto low = static_cast<uint8_t>(value & 0x0F);
            int i = 0;
            for (; i + 1 < count; i += 2) {
                out[i] = high;
                out[i + 1] = low;
            }
            if (i < count) out[i] = high;
        } else {
            // Runs are short: a plain loop beats the block fill the compiler would inline.
            for (int i = 0; i < count; ++i) out[i] = value;
        }
        column_ += count;
    }

    void storeLiteral(const uint8_t* stored, uint8_t count) {
        uint8_t* out = rowStart_ + column_;
        if (fourBit_) {
            unpackNibbles(stored, out, count);
        } else {
            for (int i = 0; i < count; ++i) out[i] = stored[i];
        }
        column_ += count;
    }

    ByteReader& in_;
    const RasterInfo& raster_;
    const bool fourBit_;
    const int32_t rowStep_;
    uint8_t* rowStart_;
    int32_t row_ = 0;  // in file order
    int32_t column_ = 0;
};

// Decodes the run-length data from the pixel offset on.
ErrorCode readRleRows(ByteReader& in, const RasterInfo& raster, bool fourBit, int32_t rowStep) {
    return RleDecoder(in, raster, fourBit, rowStep).decode();
}

// The colour table holds 2^bitCount entries whatever the header says is used;
// entries the file does not reach stay black.
ErrorCode readColourTable(ByteReader& in, const BmpHeader& header, RasterInfo& raster) {
    ColourTriple table[256] = {};
    const int32_t wanted = 1 << header.bitCount;
    if (in.seek(header.colourTableOffset)) {
        for (int32_t i = 0; i < wanted; ++i) {
            uint8_t entry[4];
            if (!in.read(entry, static_cast<size_t>(header.colourEntrySize))) break;
            table[i] = ColourTriple{entry[0], entry[1], entry[2]};
        }
    }
    raster.palette = new (std::nothrow) Palette;
    if (raster.palette == nullptr) return ErrorCode::OutOfMemory;
    raster.palette->setColours(table, 0, 256);
    return ErrorCode::Ok;
}

}  // namespace

ErrorCode BmpCodec::read(RasterInfo& raster) {
    raster.pixels = nullptr;
    raster.palette = nullptr;
    const ErrorCode result = readPicture(raster);
    // A failed read leaves nothing behind.
    if (result != ErrorCode::Ok) {
        releasePicture(raster);
    }
    return result;
}

ErrorCode describeBmp(const ByteSource& source, StoredForm& form) {
    form = StoredForm{};
    if (!source.readable()) return ErrorCode::ReadError;
    ByteReader in(source);
    BmpHeader header;
    const ErrorCode headed = readBmpHeader(in, header);
    if (headed != ErrorCode::Ok) return headed;
    form.bitsPerPixel = header.bitCount;
    switch (static_cast<BmpCompression>(header.compression)) {
        case BmpCompression::Plain: form.compression = "none"; break;
        case BmpCompression::Rle8: form.compression = "RLE8"; break;
        case BmpCompression::Rle4: form.compression = "RLE4"; break;
        case BmpCompression::BitFields:
        case BmpCompression::AlphaBitFields: form.compression = "bitfields"; break;
        default: form.compression = "unknown"; break;
    }
    return ErrorCode::Ok;
}

ErrorCode BmpCodec::readPicture(RasterInfo& raster) {
    ByteReader in(input);
    BmpHeader header;
    const ErrorCode headed = readBmpHeader(in, header);
    if (headed != ErrorCode::Ok) return headed;
    if (header.planes != 1)
        return failWith(ErrorCode::BadFormat, "BMP with %d planes: only 1 is allowed", header.planes);

    colorTableOffset = header.colourTableOffset;
    compression = static_cast<int32_t>(header.compression);
    bitCount = static_cast<int16_t>(header.bitCount);
    rowStep = header.height < 0 ? +1 : -1;
    if (!compressionFits(header.compression, bitCount)) {
        return failWith(ErrorCode::BadFormat, "BMP compression %u is not supported with %d bits per pixel",
                        static_cast<unsigned>(header.compression), bitCount);
    }

    BitFieldPixels fields;
    uint32_t masks[4] = {};
    if (bitCount == 16 || bitCount == 32) {
        pixelMasks(header, masks);
        if (!fields.setMasks(masks, bitCount)) {
            return failWith(ErrorCode::BadFormat, "BMP colour masks %08X %08X %08X overlap or are not runs of bits",
                            static_cast<unsigned>(masks[0]), static_cast<unsigned>(masks[1]),
                            static_cast<unsigned>(masks[2]));
        }
    }
    RasterLayout layout;
    if (!layoutFor(bitCount, bitCount == 16 && exactly555(masks), header.width, layout)) {
        return failWith(ErrorCode::BadFormat, "BMP with %d bits per pixel and width %d is not supported", bitCount,
                        static_cast<int>(header.width));
    }
    const bool runLength = header.compression == static_cast<uint32_t>(BmpCompression::Rle8) ||
                           header.compression == static_cast<uint32_t>(BmpCompression::Rle4);

    // The sizes reach the raster only through describePicture, which refuses
    // what does not fit its 16-bit fields or passes the largest-picture limit.
    RasterInfo described;
    const int64_t claimedRows = header.height < 0 ? -int64_t{header.height} : int64_t{header.height};
    // A raster's pitch is at most 32767 bytes, while the widest stored rows,
    // padded to four bytes, take 32768: those pictures get rows without padding.
    const int64_t rasterPitch = layout.pitch <= INT16_MAX ? layout.pitch : 0;
    const ErrorCode sized = describePicture(layout.format, header.width, claimedRows, rasterPitch, described);
    if (sized != ErrorCode::Ok) return sized;
    rowCount = described.height;

    // Nothing is allocated for data the file cannot hold: plain rows need all
    // their bytes (the last row may lack its padding); run-length data is
    // checked as it is decoded.
    const int64_t offset = pixelDataOffset(header);
    if (offset > in.length() || offset > INT32_MAX) {
        return failWith(ErrorCode::ReadError, "BMP pixels start at byte %lld but the file has %lld",
                        static_cast<long long>(offset), static_cast<long long>(in.length()));
    }
    pixelOffset = static_cast<int32_t>(offset);
    const int64_t plainBytes =
        storedRowBytes(bitCount, described.width) * (rowCount - 1) + rowPixelBytes(bitCount, described.width);
    if (!runLength && plainBytes > in.length() - pixelOffset) {
        return failWith(ErrorCode::ReadError, "BMP of %d rows needs %lld bytes of pixels but the file has %lld",
                        static_cast<int>(rowCount), static_cast<long long>(plainBytes),
                        static_cast<long long>(in.length() - pixelOffset));
    }

    // Run-length data need not reach every pixel: the rest reads as 0, and
    // memory the data never reaches is never touched.
    described.pixels =
        runLength ? RasterInfo::allocClearedPixels(described.size) : RasterInfo::allocPixels(described.size);
    raster = described;
    if (raster.pixels == nullptr) return ErrorCode::OutOfMemory;

    if (!in.seek(pixelOffset)) return ErrorCode::ReadError;
    const ErrorCode rows = runLength ? readRleRows(in, raster, bitCount == 4, rowStep)
                                     : readPlainRows(in, raster, bitCount, layout.form, fields, rowStep);
    if (rows != ErrorCode::Ok) return rows;

    if (raster.format != PixelFormat::Indexed8) return ErrorCode::Ok;
    return readColourTable(in, header, raster);
}

}  // namespace graphics
