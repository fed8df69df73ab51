// Reading the bitmap headers of every size into one form.
#include "graphics/imagefiles/bmp_header.h"

#include "graphics/core/failure_reason.h"
#include "graphics/core/little_endian.h"

namespace graphics {
namespace {

// Collects both headers in one zeroed buffer and picks the fields out at fixed offsets. The magic
// is checked before more is read, so a short file of another kind gives BadFormat, not ReadError.
// The information header's size then decides how much more to read and which of two field layouts
// applies. The reader only moves forward after the first seek, which lets masks behind a 40-byte
// header be read straight on.
constexpr uint16_t bitmapMagic = 0x4D42;  // "BM"
constexpr int32_t fileHeaderSize = 14;
constexpr uint32_t largestInfoSize = 124;

bool knownInfoSize(uint32_t size) {
    switch (size) {
        case 12:   // OS/2 1.x
        case 16:   // OS/2 2.x, cut short
        case 40:   // Windows 3
        case 52:   // with the colour masks
        case 56:   // with the alpha mask too
        case 64:   // OS/2 2.x
        case 108:  // version 4
        case 124:  // version 5
            return true;
        default: return false;
    }
}

bool isOs2v2(uint32_t size) { return size == 16 || size == 64; }

bool usesMasks(uint32_t compression) {
    return compression == static_cast<uint32_t>(BmpCompression::BitFields) ||
           compression == static_cast<uint32_t>(BmpCompression::AlphaBitFields);
}

}  // namespace

ErrorCode readBmpHeader(ByteReader& in, BmpHeader& header) {
    // An index into raw is also the offset in the file. The largest header fills all 138 bytes.
    uint8_t raw[fileHeaderSize + largestInfoSize] = {};
    uint16_t magic = 0;
    if (!in.seek(0) || !in.readU16(magic))
        return failWith(ErrorCode::ReadError, "BMP file is too short for its header");
    if (magic != bitmapMagic) return failWith(ErrorCode::BadFormat, "BMP files start with \"BM\", this one does not");
    // The magic is already consumed, so this takes 16 bytes: the rest of the file header and the
    // information header's size.
    if (!in.read(raw + 2, fileHeaderSize + 4 - 2))
        return failWith(ErrorCode::ReadError, "BMP file is too short for its header");
    header.pixelOffset = loadU32le(raw + 10);
    header.infoSize = loadU32le(raw + fileHeaderSize);
    // Must come before the next read: it keeps that read inside raw, and keeps infoSize - 4 from
    // wrapping round.
    if (!knownInfoSize(header.infoSize)) {
        return failWith(ErrorCode::BadFormat, "BMP header size %u is not one of 12, 16, 40, 52, 56, 64, 108, 124",
                        static_cast<unsigned>(header.infoSize));
    }
    const uint8_t* info = raw + fileHeaderSize;
    if (!in.read(raw + fileHeaderSize + 4, header.infoSize - 4)) {
        return failWith(ErrorCode::ReadError, "BMP header of %u bytes is cut short",
                        static_cast<unsigned>(header.infoSize));
    }

    header.colourTableOffset = fileHeaderSize + static_cast<int32_t>(header.infoSize);
    if (header.infoSize == 12) {
        // These sizes are unsigned 16-bit values, so height is never negative here. Compression,
        // coloursUsed and masks stay as the caller passed them.
        header.width = loadU16le(info + 4);
        header.height = loadU16le(info + 6);
        header.planes = loadU16le(info + 8);
        header.bitCount = loadU16le(info + 10);
        header.colourEntrySize = 3;
        return ErrorCode::Ok;
    }
    // Every longer header starts as the 40-byte one; the 16-byte one stops after
    // the bit count, and what it lacks reads as 0.
    header.width = static_cast<int32_t>(loadU32le(info + 4));
    // The cast brings back the sign: 0xFFFFFFFF becomes -1, one row stored top first.
    header.height = static_cast<int32_t>(loadU32le(info + 8));
    header.planes = loadU16le(info + 12);
    header.bitCount = loadU16le(info + 14);
    header.compression = loadU32le(info + 16);
    header.coloursUsed = loadU32le(info + 32);
    if (isOs2v2(header.infoSize) && header.compression > static_cast<uint32_t>(BmpCompression::Rle4)) {
        return failWith(ErrorCode::BadFormat, "BMP compression %u is not one an OS/2 header can have",
                        static_cast<unsigned>(header.compression));
    }
    if (!usesMasks(header.compression)) return ErrorCode::Ok;

    const bool withAlpha = header.compression == static_cast<uint32_t>(BmpCompression::AlphaBitFields);
    if (header.infoSize == 40) {
        // The masks follow the header, before any colour table.
        const int count = withAlpha ? 4 : 3;
        for (int i = 0; i < count; ++i) {
            if (!in.readU32(header.masks[i])) return failWith(ErrorCode::ReadError, "BMP colour masks are cut short");
        }
        // From 54, the table moves to 66 after three masks or 70 after four.
        header.colourTableOffset += 4 * count;
        return ErrorCode::Ok;
    }
    // Only sizes 52, 56, 108 and 124 get here. Their masks lie inside the header, so the colour
    // table offset stands.
    for (int i = 0; i < 3; ++i) header.masks[i] = loadU32le(info + 40 + 4 * i);
    // A 52-byte header ends just before this mask.
    if (header.infoSize >= 56) header.masks[3] = loadU32le(info + 52);
    return ErrorCode::Ok;
}

}  // namespace graphics
