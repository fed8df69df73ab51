// Reading bitmap files: the two headers, then plain, RLE8 or RLE4 rows into an
// Indexed8, Rgb555 or Bgr24 raster whose rows run from the top down.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/imagefiles/bmp_codec.h"
#include "graphics/imagefiles/byte_reader.h"

namespace graphics {
namespace {

constexpr uint16_t bitmapMagic = 0x4D42;  // "BM"
constexpr int32_t fileHeaderSize = 14;
constexpr uint32_t infoHeaderSize = 40;
constexpr int32_t plainRows = 0;
constexpr int32_t rle8Rows = 1;
constexpr int32_t rle4Rows = 2;

uint16_t u16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t u32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int64_t roundUp(int64_t value, int64_t multiple) { return (value + multiple - 1) / multiple * multiple; }

struct RasterLayout {
    PixelFormat format;
    int64_t pitch;  // the stored row length too (for 4 bits, twice it)
};

// A raster's pitch is at most 32767 bytes, while the widest stored rows, padded
// to four bytes, take 32768: those pictures get rows without padding.
int64_t rasterPitchFor(const RasterLayout& layout) { return layout.pitch <= INT16_MAX ? layout.pitch : 0; }

// False for a bit count the reader does not take. Wide, so that any width a
// header holds can be rounded before the sizes are checked.
bool layoutFor(int16_t bitCount, int64_t width, RasterLayout& layout) {
    switch (bitCount) {
        case 4: layout = {PixelFormat::Indexed8, roundUp(width, 8)}; return true;
        case 8: layout = {PixelFormat::Indexed8, roundUp(width, 4)}; return true;
        case 16: layout = {PixelFormat::Rgb555, roundUp(2 * width, 4)}; return true;
        case 24: layout = {PixelFormat::Bgr24, roundUp(3 * width, 4)}; return true;
        default: return false;
    }
}

// Bytes of one stored plain row, padding included.
int32_t storedRowBytes(int16_t bitCount, int32_t pitch) { return bitCount == 4 ? pitch / 2 : pitch; }

// Bytes of a stored row that hold pixels: the last row of a file may lack its padding.
int32_t rowPixelBytes(int16_t bitCount, int32_t width) { return (width * bitCount + 7) / 8; }

// Some writers set bfOffBits to the start of the colour table of a palette
// picture; its pixels then follow the table's stored entries (biClrUsed of
// them, or all when it is 0 or out of range).
int32_t pixelDataOffset(int32_t offBits, int32_t tableOffset, int16_t bitCount, uint32_t coloursUsed) {
    if (bitCount > 8 || offBits != tableOffset) return offBits;
    const uint32_t entries = 1u << bitCount;
    const uint32_t stored = coloursUsed >= 1 && coloursUsed <= entries ? coloursUsed : entries;
    return offBits + static_cast<int32_t>(4 * stored);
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

// 16-bit words keep bit 15 clear: it is not part of the pixel, and 15-bit
// values index 32768-entry tables.
void clearTopBits(uint8_t* row, int32_t width) {
    for (int32_t x = 0; x < width; ++x) row[2 * x + 1] &= 0x7F;
}

// Rows too wide for the raster's pitch with their padding go through a row of
// their own, which gives the raster the pixels alone.
ErrorCode readNarrowedRows(ByteReader& in, const RasterInfo& raster, int16_t bitCount, int32_t rowStep,
                           int32_t stored) {
    std::unique_ptr<uint8_t[]> staged(new (std::nothrow) uint8_t[static_cast<size_t>(stored)]);
    if (staged == nullptr) return ErrorCode::OutOfMemory;
    const int32_t needed = rowPixelBytes(bitCount, raster.width);
    for (int32_t fileRow = 0; fileRow < raster.height; ++fileRow) {
        uint8_t* row = rasterRow(raster, fileRow, rowStep);
        const int32_t present = in.remaining() < stored ? static_cast<int32_t>(in.remaining()) : stored;
        if (present < needed || !in.read(staged.get(), static_cast<size_t>(present))) return ErrorCode::ReadError;
        if (bitCount == 4) {
            unpackNibbles(staged.get(), row, raster.width);
        } else {
            std::memcpy(row, staged.get(), static_cast<size_t>(raster.pitch));
        }
        if (bitCount == 16) clearTopBits(row, raster.width);
    }
    return ErrorCode::Ok;
}

// Rows are read straight into the raster; the file's padding bytes land in the
// raster's padding, and a last row's missing padding becomes 0.
ErrorCode readPlainRows(ByteReader& in, const RasterInfo& raster, int16_t bitCount, int32_t rowStep,
                        int32_t storedRow) {
    const int32_t stored = storedRowBytes(bitCount, raster.pitch);
    if (stored < storedRow) return readNarrowedRows(in, raster, bitCount, rowStep, storedRow);
    const int32_t needed = rowPixelBytes(bitCount, raster.width);
    for (int32_t fileRow = 0; fileRow < raster.height; ++fileRow) {
        uint8_t* row = rasterRow(raster, fileRow, rowStep);
        uint8_t* target = bitCount == 4 ? row + stored : row;
        const int32_t present = in.remaining() < stored ? static_cast<int32_t>(in.remaining()) : stored;
        if (present < needed || !in.read(target, static_cast<size_t>(present))) return ErrorCode::ReadError;
        std::memset(target + present, 0, static_cast<size_t>(stored - present));
        if (bitCount == 4) unpackNibbles(row + stored, row, raster.pitch);
        if (bitCount == 16) clearTopBits(row, raster.width);
    }
    return ErrorCode::Ok;
}

// Run-length data: two-byte units that store runs and literal stretches or move
// the position. Every store is checked against the row's pitch first, so nothing
// is written outside the raster; data that ends before its end code is ReadError.
// The decoder works on the data in memory: units are a few bytes each.
class RleDecoder {
public:
    RleDecoder(const uint8_t* data, size_t size, const RasterInfo& raster, bool fourBit, int32_t rowStep)
        : next_(data), end_(data + size), raster_(raster), fourBit_(fourBit), rowStep_(rowStep) {
        rowStart_ = rasterRow(raster_, 0, rowStep_);
    }

    ErrorCode decode() {
        for (;;) {
            if (end_ - next_ < 2) return ErrorCode::ReadError;
            const uint8_t count = next_[0];
            const uint8_t value = next_[1];
            next_ += 2;
            if (count != 0) {
                if (!fits(count)) return ErrorCode::BadFormat;
                storeRun(count, value);
                continue;
            }
            switch (value) {
                case 0:  // end of row
                    if (!moveTo(row_ + 1, 0)) return ErrorCode::Ok;
                    break;
                case 1:  // end of picture
                    return ErrorCode::Ok;
                case 2: {  // delta
                    if (end_ - next_ < 2) return ErrorCode::ReadError;
                    const int32_t column = column_ + next_[0];
                    const int32_t row = row_ + next_[1];
                    next_ += 2;
                    // Past the last row there is nothing left to store.
                    if (!moveTo(row, column)) return ErrorCode::Ok;
                    if (column_ > raster_.pitch) return ErrorCode::BadFormat;
                    break;
                }
                default: {
                    if (!fits(value)) return ErrorCode::BadFormat;
                    if (!storeLiteral(value)) return ErrorCode::ReadError;
                    break;
                }
            }
        }
    }

private:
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
            const uint8_t pair[2] = {static_cast<uint8_t>(value >> 4), static_cast<uint8_t>(value & 0x0F)};
            for (int i = 0; i < count; ++i) out[i] = pair[i & 1];
        } else {
            // Runs are short: a plain loop beats the block fill the compiler would inline.
            for (int i = 0; i < count; ++i) out[i] = value;
        }
        column_ += count;
    }

    // The stored bytes of a literal are padded to an even number.
    bool storeLiteral(uint8_t count) {
        const int32_t bytes = fourBit_ ? (count + 1) / 2 : count;
        const int32_t padded = bytes + bytes % 2;
        if (end_ - next_ < padded) return false;
        uint8_t* out = rowStart_ + column_;
        if (fourBit_) {
            unpackNibbles(next_, out, count);
        } else {
            for (int i = 0; i < count; ++i) out[i] = next_[i];
        }
        next_ += padded;
        column_ += count;
        return true;
    }

    const uint8_t* next_;
    const uint8_t* const end_;
    const RasterInfo& raster_;
    const bool fourBit_;
    const int32_t rowStep_;
    uint8_t* rowStart_;
    int32_t row_ = 0;  // in file order
    int32_t column_ = 0;
};

// Reads the run-length data, everything from the pixel offset to the end of the
// file, and decodes it: in place when the reader holds it all at once.
ErrorCode readRleRows(ByteReader& in, const RasterInfo& raster, bool fourBit, int32_t rowStep) {
    const auto size = static_cast<size_t>(in.remaining());
    if (const uint8_t* held = in.take(size)) return RleDecoder(held, size, raster, fourBit, rowStep).decode();
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (data == nullptr) return ErrorCode::OutOfMemory;
    if (!in.read(data.get(), size)) return ErrorCode::ReadError;
    return RleDecoder(data.get(), size, raster, fourBit, rowStep).decode();
}

// The colour table holds 2^bitCount entries whatever the header says is used;
// entries the file does not reach stay black.
ErrorCode readColourTable(ByteReader& in, int32_t offset, int16_t bitCount, RasterInfo& raster) {
    ColourTriple table[256] = {};
    const int32_t wanted = 1 << bitCount;
    if (in.seek(offset)) {
        for (int32_t i = 0; i < wanted; ++i) {
            uint8_t entry[4];
            if (!in.read(entry, sizeof entry)) break;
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
        RasterInfo::freePixels(raster.pixels);
        raster.pixels = nullptr;
        delete raster.palette;
        raster.palette = nullptr;
    }
    return result;
}

ErrorCode BmpCodec::readPicture(RasterInfo& raster) {
    ByteReader in(input);

    uint8_t header[fileHeaderSize + infoHeaderSize];
    if (!in.read(header, 2)) return ErrorCode::ReadError;
    if (u16At(header) != bitmapMagic) return ErrorCode::BadFormat;
    if (!in.read(header + 2, sizeof header - 2)) return ErrorCode::ReadError;
    const uint8_t* info = header + fileHeaderSize;
    const uint32_t biSize = u32At(info);
    const auto biWidth = static_cast<int32_t>(u32At(info + 4));
    const auto biHeight = static_cast<int32_t>(u32At(info + 8));
    const uint16_t biPlanes = u16At(info + 12);
    if (biSize != infoHeaderSize || biPlanes != 1) return ErrorCode::BadFormat;

    colorTableOffset = fileHeaderSize + static_cast<int32_t>(biSize);
    compression = static_cast<int32_t>(u32At(info + 16));
    bitCount = static_cast<int16_t>(u16At(info + 14));
    rowStep = biHeight < 0 ? +1 : -1;

    RasterLayout layout;
    if (!layoutFor(bitCount, biWidth, layout)) return ErrorCode::BadFormat;
    // Bit fields, JPEG and PNG data are not run-length codes, and only the
    // palette depths have run-length forms.
    const bool runLength = compression != plainRows;
    if (runLength && (bitCount > 8 || (compression != rle8Rows && compression != rle4Rows))) {
        return ErrorCode::BadFormat;
    }
    // The sizes reach the raster only through describePicture, which refuses
    // what does not fit its 16-bit fields or passes the largest-picture limit.
    RasterInfo described;
    const int64_t claimedRows = biHeight < 0 ? -int64_t{biHeight} : int64_t{biHeight};
    const ErrorCode sized =
        describePicture(layout.format, biWidth, claimedRows, rasterPitchFor(layout), described);
    if (sized != ErrorCode::Ok) return sized;
    rowCount = described.height;

    pixelOffset = pixelDataOffset(static_cast<int32_t>(u32At(header + 10)), colorTableOffset, bitCount,
                                  u32At(info + 32));
    // Nothing is allocated for data the file cannot hold: plain rows need all
    // their bytes (the last row may lack its padding); run-length data is
    // checked as it is decoded.
    if (pixelOffset < 0 || pixelOffset > in.length()) return ErrorCode::ReadError;
    const int32_t storedRow = storedRowBytes(bitCount, static_cast<int32_t>(layout.pitch));
    const int64_t plainBytes = int64_t{storedRow} * (rowCount - 1) + rowPixelBytes(bitCount, biWidth);
    if (!runLength && plainBytes > in.length() - pixelOffset) return ErrorCode::ReadError;

    // Run-length data need not reach every pixel: the rest reads as 0, and
    // memory the data never reaches is never touched.
    described.pixels = runLength ? RasterInfo::allocClearedPixels(described.size)
                                 : RasterInfo::allocPixels(described.size);
    raster = described;
    if (raster.pixels == nullptr) return ErrorCode::OutOfMemory;

    if (!in.seek(pixelOffset)) return ErrorCode::ReadError;
    const ErrorCode rows = runLength ? readRleRows(in, raster, bitCount == 4, rowStep)
                                     : readPlainRows(in, raster, bitCount, rowStep, storedRow);
    if (rows != ErrorCode::Ok) return rows;

    if (raster.format != PixelFormat::Indexed8) return ErrorCode::Ok;
    return readColourTable(in, colorTableOffset, bitCount, raster);
}

}  // namespace graphics
