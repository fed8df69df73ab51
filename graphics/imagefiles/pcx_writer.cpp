// Writing PCX files: version 5, 8 bits per plane, one plane (Indexed8, with the
// 256-colour table at the end) or three (Bgr24), every scan line run-length coded.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/core/byte_writer.h"
#include "graphics/imagefiles/pcx_codec.h"
#include "graphics/imagefiles/picture_colours.h"

namespace graphics {
namespace {

constexpr uint8_t colourTableMarker = 0x0C;
constexpr int longestRun = 63;

void putU16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// How many bytes from p on (at most n, at least 1) equal p[0]: eight at a
// time through one wide compare, the first differing byte found from the
// lowest set bit of the difference.
size_t runLength(const uint8_t* p, size_t n) {
    const uint64_t pattern = p[0] * 0x0101010101010101ull;
    size_t k = 1;
    for (; k + 8 <= n; k += 8) {
        uint64_t word;
        std::memcpy(&word, p + k, 8);
        const uint64_t difference = word ^ pattern;
        if (difference != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return k + static_cast<size_t>(std::countr_zero(difference)) / 8;
            } else {
                return k + static_cast<size_t>(std::countl_zero(difference)) / 8;
            }
        }
    }
    while (k < n && p[k] == p[0]) ++k;
    return k;
}

// Codes one scan line into out, which holds twice its length (the worst case),
// and returns the coded length. Each stretch of equal bytes goes out as runs
// of at most 63 (pairs 0xC0 + count, value), a last run of one as the bare
// byte. Values of 0xC0 and above are never gathered into runs: each goes out
// as its own pair 0xC1, value.
size_t encodeLine(const uint8_t* line, size_t length, uint8_t* out) {
    uint8_t* const start = out;
    size_t i = 0;
    while (i < length) {
        const uint8_t b = line[i];
        if (i + 1 == length || line[i + 1] != b) {
            // A lone byte without a branch on its value: both bytes of the
            // pair are stored, and the bare byte keeps only the first.
            const bool high = b >= 0xC0;
            out[0] = high ? 0xC1 : b;
            out[1] = b;
            out += 1 + static_cast<size_t>(high);
            ++i;
            continue;
        }
        size_t run = runLength(line + i, length - i);
        i += run;
        if (b >= 0xC0) {
            for (; run > 0; --run) {
                out[0] = 0xC1;
                out[1] = b;
                out += 2;
            }
            continue;
        }
        for (; run >= longestRun; run -= longestRun) {
            out[0] = 0xC0 + longestRun;
            out[1] = b;
            out += 2;
        }
        if (run == 1) {
            *out++ = b;
        } else if (run > 1) {
            out[0] = static_cast<uint8_t>(0xC0 + run);
            out[1] = b;
            out += 2;
        }
    }
    return static_cast<size_t>(out - start);
}

}  // namespace

ErrorCode PcxCodec::write(const RasterInfo& raster) {
    int planes = 0;
    if (raster.format == PixelFormat::Indexed8) planes = 1;
    if (raster.format == PixelFormat::Bgr24) planes = 3;
    // An empty raster or one whose rows overlap would make a file no reader takes.
    if (planes == 0 || raster.pixels == nullptr || raster.width < 1 || raster.height < 1 ||
        raster.pitch < planes * raster.width) {
        return ErrorCode::BadFormat;
    }
    const int width = raster.width;
    const int bytesPerLine = (width + 1) / 2 * 2;

    uint8_t header[128] = {};
    header[0] = 10;  // manufacturer
    header[1] = 5;   // version
    header[2] = 1;   // run-length coded
    header[3] = 8;   // bits per pixel in a plane
    putU16(header + 8, static_cast<uint16_t>(width - 1));
    putU16(header + 10, static_cast<uint16_t>(raster.height - 1));
    // Readers ignore the resolution fields; they carry the picture's size.
    putU16(header + 12, static_cast<uint16_t>(width));
    putU16(header + 14, static_cast<uint16_t>(raster.height));
    header[65] = static_cast<uint8_t>(planes);
    putU16(header + 66, static_cast<uint16_t>(bytesPerLine));
    putU16(header + 68, 1);  // palette information

    ByteWriter out(file);
    out.write(header, sizeof header);

    // One buffer for the whole write: the uncoded line, then room for its code.
    const size_t lineLength = static_cast<size_t>(planes) * static_cast<size_t>(bytesPerLine);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[3 * lineLength]());
    if (buffer == nullptr) return ErrorCode::OutOfMemory;
    uint8_t* const line = buffer.get();
    uint8_t* const coded = line + lineLength;
    for (int y = 0; y < raster.height && out.ok(); ++y) {
        const uint8_t* row = raster.pixels + static_cast<ptrdiff_t>(y) * raster.pitch;
        if (planes == 1 && bytesPerLine == width) {
            // The row is the whole scan line: code it where it is.
            out.write(coded, encodeLine(row, lineLength, coded));
            continue;
        }
        if (planes == 1) {
            std::copy(row, row + width, line);
        } else {
            // Red plane first: a pixel's third byte, then its second, then its first.
            for (int plane = 0; plane < 3; ++plane) {
                uint8_t* target = line + plane * bytesPerLine;
                const uint8_t* source = row + (2 - plane);
                for (int x = 0; x < width; ++x) target[x] = source[3 * x];
            }
        }
        out.write(coded, encodeLine(line, lineLength, coded));
    }

    if (planes == 1) {
        ColourTriple colours[256];
        if (pictureColours(raster, colours) != ErrorCode::Ok) return ErrorCode::BadFormat;
        uint8_t table[1 + 768];
        table[0] = colourTableMarker;
        for (int i = 0; i < 256; ++i) {
            table[1 + 3 * i] = colours[i].red;
            table[2 + 3 * i] = colours[i].green;
            table[3 + 3 * i] = colours[i].blue;
        }
        out.write(table, sizeof table);
    }
    return out.finish() ? ErrorCode::Ok : ErrorCode::WriteError;
}

}  // namespace graphics
