// Reading PCX files: 8 bits per plane in one plane (Indexed8) or three (Bgr24),
// and the 2- to 16-colour forms (1, 2 or 4 bits in one plane, 1 bit in 2 to 4
// planes), widened to Indexed8 with the header's colours.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/byte_reader.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/little_endian.h"
#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/core/progress_hook.h"
#include "graphics/imagefiles/pcx_codec.h"
#include "graphics/imagefiles/pcx_header_colours.h"

namespace graphics {
namespace {

constexpr int headerSize = 128;
constexpr int colourTableSize = 769;  // marker byte, then 256 colours red, green, blue
constexpr uint8_t colourTableMarker = 0x0C;
constexpr int longestRun = 63;

struct PcxHeader {
    uint8_t manufacturer = 0;
    uint8_t version = 0;
    uint8_t encoding = 0;
    uint8_t bitsPerPixel = 0;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0;  // per plane
};

PcxHeader parseHeader(const uint8_t (&raw)[headerSize]) {
    PcxHeader h;
    h.manufacturer = raw[0];
    h.version = raw[1];
    h.encoding = raw[2];
    h.bitsPerPixel = raw[3];
    h.xMin = static_cast<int16_t>(loadU16le(raw + 4));
    h.yMin = static_cast<int16_t>(loadU16le(raw + 6));
    h.xMax = static_cast<int16_t>(loadU16le(raw + 8));
    h.yMax = static_cast<int16_t>(loadU16le(raw + 10));
    h.planes = raw[65];
    h.bytesPerLine = loadU16le(raw + 66);
    return h;
}

// The fewest bytes a run-length coded scan line of n bytes can take: a pair per
// full run of 63, and for the rest either one pair or one or two literal bytes.
int64_t shortestCodedLine(int64_t n) {
    const int64_t rest = n % longestRun;
    return 2 * (n / longestRun) + (rest < 2 ? rest : 2);
}

ErrorCode runTooLong(int count, int left) {
    return failWith(ErrorCode::BadFormat, "PCX run of %d bytes goes past the end of its line (%d left)", count, left);
}

ErrorCode endsEarly() { return failWith(ErrorCode::ReadError, "PCX pixel data ends before the last line"); }

// Decodes one run-length coded scan line of length bytes. Runs may cross
// plane boundaries but not the end of the line. The bytes are taken straight
// from the reader's buffer while it holds a whole pair; the rest (near the end
// of the file) byte by byte.
ErrorCode decodeLine(ByteReader& reader, uint8_t* line, int length) {
    int filled = 0;
    size_t available = 0;
    const uint8_t* const start = reader.buffered(2 * static_cast<size_t>(length), available);
    if (start != nullptr) {
        const uint8_t* p = start;
        const uint8_t* const lastPair = start + available - 1;
        while (filled < length && p < lastPair) {
            uint8_t value = *p++;
            if ((value & 0xC0) != 0xC0) {
                line[filled++] = value;
                continue;
            }
            const int count = value & 0x3F;
            value = *p++;
            if (count > length - filled) return runTooLong(count, length - filled);
            std::memset(line + filled, value, static_cast<size_t>(count));
            filled += count;
        }
        reader.advance(static_cast<size_t>(p - start));
    }
    while (filled < length) {
        uint8_t value;
        if (!reader.readU8(value)) return endsEarly();
        int count = 1;
        if ((value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (!reader.readU8(value)) return endsEarly();
        }
        if (count > length - filled) return runTooLong(count, length - filled);
        std::memset(line + filled, value, static_cast<size_t>(count));
        filled += count;
    }
    return ErrorCode::Ok;
}

// The forms of 16 colours or fewer: bits per pixel and planes.
bool fewColours(const PcxHeader& h) {
    if (h.planes == 1) return h.bitsPerPixel == 1 || h.bitsPerPixel == 2 || h.bitsPerPixel == 4;
    return h.bitsPerPixel == 1 && h.planes >= 2 && h.planes <= 4;
}

// Every version ZSoft defined (0, 2, 3, 4, 5) for the few-colour forms; the
// 256-colour and true-colour forms came with version 5.
bool formTaken(const PcxHeader& h) {
    if (h.manufacturer != 10) return false;
    if (h.bitsPerPixel == 8) return h.version == 5 && (h.planes == 1 || h.planes == 3);
    return (h.version <= 5 && h.version != 1) && fewColours(h);
}

// Why formTaken refused the header.
ErrorCode refuseForm(const PcxHeader& h) {
    if (h.manufacturer != 10) {
        return failWith(ErrorCode::BadFormat, "PCX files start with byte 10, this one with %d", h.manufacturer);
    }
    if (h.version > 5 || h.version == 1) {
        return failWith(ErrorCode::BadFormat, "PCX version %d is not one of 0, 2, 3, 4, 5", h.version);
    }
    if (h.bitsPerPixel == 8 && (h.planes == 1 || h.planes == 3)) {
        return failWith(ErrorCode::BadFormat, "PCX version %d is not supported with 8 bits per pixel (only version 5)",
                        h.version);
    }
    return failWith(ErrorCode::BadFormat, "PCX with %d bits per pixel in %d planes is not supported", h.bitsPerPixel,
                    h.planes);
}

// Widens one decoded scan line of a few-colour form to a byte per pixel:
// packed pixels leftmost in the high bits, or one bit per plane with plane k
// giving bit k of the index.
void widenFewColours(const uint8_t* line, const PcxHeader& h, int width, uint8_t* row) {
    const int bits = h.bitsPerPixel;
    if (h.planes == 1) {
        const int perByte = 8 / bits;
        const auto low = static_cast<uint8_t>((1 << bits) - 1);
        for (int x = 0; x < width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            row[x] = static_cast<uint8_t>((line[x / perByte] >> shift) & low);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const int shift = 7 - x % 8;
        uint8_t index = 0;
        for (int k = 0; k < h.planes; ++k) {
            index |= static_cast<uint8_t>(((line[k * h.bytesPerLine + x / 8] >> shift) & 1) << k);
        }
        row[x] = index;
    }
}

ErrorCode headerPalette(const uint8_t* raw, const PcxHeader& h, Palette*& palette) {
    ColourTriple colours[256];
    pcxHeaderColours(raw, h.bitsPerPixel, h.planes, colours);
    palette = new (std::nothrow) Palette;
    if (palette == nullptr) return ErrorCode::OutOfMemory;
    palette->setColours(colours, 0, 256);
    return ErrorCode::Ok;
}

// The planes of a line are red, green, blue; memory wants blue, green, red per pixel.
void interleaveBgr(const uint8_t* line, int bytesPerLine, int width, uint8_t* row) {
    const uint8_t* red = line;
    const uint8_t* green = line + bytesPerLine;
    const uint8_t* blue = line + 2 * bytesPerLine;
    for (int x = 0; x < width; ++x) {
        row[3 * x] = blue[x];
        row[3 * x + 1] = green[x];
        row[3 * x + 2] = red[x];
    }
}

// The colour table at the end of a one-plane file. Null without error when the
// file has none: too short to hold it after the pixel data, or no marker.
ErrorCode readColourTable(ByteReader& reader, Palette*& palette) {
    const int64_t tableStart = reader.length() - colourTableSize;
    if (tableStart < reader.position()) return ErrorCode::Ok;
    uint8_t table[colourTableSize];
    if (!reader.seek(tableStart) || !reader.read(table, sizeof table)) return ErrorCode::ReadError;
    if (table[0] != colourTableMarker) return ErrorCode::Ok;
    ColourTriple colours[256];
    for (int i = 0; i < 256; ++i) {
        const uint8_t* rgb = table + 1 + 3 * i;
        colours[i] = ColourTriple{rgb[2], rgb[1], rgb[0]};
    }
    palette = new (std::nothrow) Palette;
    if (palette == nullptr) return ErrorCode::OutOfMemory;
    palette->setColours(colours, 0, 256);
    return ErrorCode::Ok;
}

// Reads and checks the header; raw keeps its bytes for the header colours.
ErrorCode readHeader(ByteReader& reader, uint8_t (&raw)[headerSize], PcxHeader& header) {
    if (!reader.seek(0) || !reader.read(raw, sizeof raw)) {
        return failWith(ErrorCode::ReadError, "PCX header needs %d bytes, the file has %lld", headerSize,
                        static_cast<long long>(reader.length()));
    }
    header = parseHeader(raw);
    if (!formTaken(header)) return refuseForm(header);
    return ErrorCode::Ok;
}

}  // namespace

ErrorCode describePcx(const ByteSource& source, StoredForm& form) {
    form = StoredForm{};
    if (!source.readable()) return ErrorCode::ReadError;
    ByteReader reader(source);
    uint8_t raw[headerSize];
    PcxHeader header;
    const ErrorCode read = readHeader(reader, raw, header);
    if (read != ErrorCode::Ok) return read;
    form.bitsPerPixel = header.bitsPerPixel * header.planes;
    form.compression = header.encoding == 0 ? "none" : "RLE";
    return ErrorCode::Ok;
}

ErrorCode PcxCodec::read(RasterInfo& raster) {
    raster.pixels = nullptr;
    raster.palette = nullptr;
    if (!input.readable()) return ErrorCode::ReadError;
    ByteReader reader(input);
    uint8_t raw[headerSize];
    PcxHeader header;
    const ErrorCode headed = readHeader(reader, raw, header);
    if (headed != ErrorCode::Ok) return headed;
    const bool few = header.bitsPerPixel != 8;

    // The extents are worked out in wide arithmetic and reach the raster only
    // through describePicture; each plane's part of a line must hold a row.
    const int32_t width = int32_t{header.xMax} - header.xMin + 1;
    const int32_t height = int32_t{header.yMax} - header.yMin + 1;
    const PixelFormat format = few || header.planes == 1 ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
    RasterInfo picture;
    const ErrorCode sized = describePicture(format, width, height, 0, picture);
    if (sized != ErrorCode::Ok) return sized;
    const int64_t rowBytes = (int64_t{width} * header.bitsPerPixel + 7) / 8;
    if (header.bytesPerLine < rowBytes) {
        return failWith(ErrorCode::BadFormat, "PCX line of %u bytes per plane is shorter than a row of %lld",
                        header.bytesPerLine, static_cast<long long>(rowBytes));
    }
    encoding = header.encoding;
    const int lineLength = header.planes * header.bytesPerLine;

    // The file must be able to hold the rows it claims before memory is taken
    // for them, so that a short file cannot ask for a huge picture.
    const int64_t leastPerLine = encoding == 0 ? lineLength : shortestCodedLine(lineLength);
    if (reader.remaining() < leastPerLine * height) {
        return failWith(ErrorCode::ReadError,
                        "PCX of %d lines needs at least %lld bytes of pixels but the file has %lld", height,
                        static_cast<long long>(leastPerLine * height), static_cast<long long>(reader.remaining()));
    }

    picture.pixels = RasterInfo::allocPixels(picture.size);
    if (picture.pixels == nullptr) return ErrorCode::OutOfMemory;
    raster = picture;

    auto fail = [&raster](ErrorCode code) {
        releasePicture(raster);
        return code;
    };

    // A one-plane line without padding goes straight into its row.
    const bool direct = !few && header.planes == 1 && header.bytesPerLine == width;
    std::unique_ptr<uint8_t[]> lineBuffer;
    if (!direct) {
        lineBuffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(lineLength)]);
        if (lineBuffer == nullptr) return fail(ErrorCode::OutOfMemory);
    }
    for (int y = 0; y < height; ++y) {
        reportProgress(y, height);
        uint8_t* row = raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch;
        uint8_t* line = direct ? row : lineBuffer.get();
        if (encoding == 0) {
            if (!reader.read(line, static_cast<size_t>(lineLength))) return fail(endsEarly());
        } else {
            const ErrorCode decoded = decodeLine(reader, line, lineLength);
            if (decoded != ErrorCode::Ok) return fail(decoded);
        }
        if (direct) continue;
        if (few) {
            widenFewColours(line, header, width, row);
        } else if (header.planes == 1) {
            std::memcpy(row, line, static_cast<size_t>(width));
        } else {
            interleaveBgr(line, header.bytesPerLine, width, row);
        }
    }

    if (few) {
        const ErrorCode coloured = headerPalette(raw, header, raster.palette);
        if (coloured != ErrorCode::Ok) return fail(coloured);
    } else if (format == PixelFormat::Indexed8) {
        const ErrorCode tableResult = readColourTable(reader, raster.palette);
        if (tableResult != ErrorCode::Ok) return fail(tableResult);
    }
    return ErrorCode::Ok;
}

}  // namespace graphics
