// The benchmark's inputs, all from one fixed seed: palette, background, sprite
// and its packed form, texture, tables, lines, the quad, and the picture with
// its files. The PCX and plain BMP files come from palette8's own writers (each
// peer reads them back the same); the RLE8 file is coded here.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench/fixtures/sprites.h"
#include "bench/peers/peers.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/codec_table.h"
#include "graphics/imagefiles/file_extension.h"

namespace peers {
namespace {

// Flat areas, gradients, outlined boxes and a patch of noise: what drawn
// 8-bit artwork looks like to a run-length coder.
std::vector<uint8_t> makePicture(std::mt19937& rng) {
    // Pixels are stored row by row, canvasWidth bytes to a row. The backdrop gives eight rows the
    // same value: y = 0 to 7 give 16 and y = 100 gives 16 + 12 = 28, so each backdrop row is one
    // long run.
    std::vector<uint8_t> p(static_cast<size_t>(canvasWidth) * canvasHeight);
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x)
            p[static_cast<size_t>(y) * canvasWidth + x] = static_cast<uint8_t>(16 + y / 8);
    }
    std::uniform_int_distribution<int> coordinate(0, canvasWidth - 1);
    std::uniform_int_distribution<int> extent(8, 120);
    std::uniform_int_distribution<int> value(1, 255);
    for (int box = 0; box < 60; ++box) {
        // The remainder keeps a box's corner at least eight pixels from the right and bottom
        // edges. As extents start at 8, clipping to the canvas still leaves every box at least 8
        // by 8: left = 631 with extent 120 ends at 640 and is nine wide.
        const int left = coordinate(rng) % (canvasWidth - 8);
        const int top = coordinate(rng) % (canvasHeight - 8);
        const int right = std::min(canvasWidth, left + extent(rng));
        const int bottom = std::min(canvasHeight, top + extent(rng));
        const auto fill = static_cast<uint8_t>(value(rng));
        const auto edge = static_cast<uint8_t>(value(rng));
        const bool shaded = box % 3 == 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const bool border = y == top || y == bottom - 1 || x == left || x == right - 1;
                // A shaded box rises by one value every four columns, which gives a coder runs of
                // at most four. The cast wraps past 255: fill 250 becomes 0 from the 24th column
                // after the left edge.
                p[static_cast<size_t>(y) * canvasWidth + x] = border   ? edge
                                                              : shaded ? static_cast<uint8_t>(fill + (x - left) / 4)
                                                                       : fill;
            }
        }
    }
    // Drawn last so that no box covers the noise. Neighbouring values rarely match here, which
    // drives a run-length coder into its literal path.
    for (int y = 300; y < 420; ++y) {
        for (int x = 40; x < 200; ++x) p[static_cast<size_t>(y) * canvasWidth + x] = static_cast<uint8_t>(value(rng));
    }
    return p;
}

// Runs a palette8 writer into a growing memory stream and copies the result, since the stream's
// buffer comes from malloc and has to be freed here. The writer found for code is used directly,
// so code must name a format that has one. The stream sets data and size when flushed or closed,
// and the copy relies on the writer having done that.
std::vector<uint8_t> writeWithPalette8(uint32_t code, const graphics::RasterInfo& raster) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);
    if (file == nullptr || graphics::findPictureWriter(code)->write(file, raster) != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "bench_peers: could not write an input file\n");
        std::exit(1);
    }
    std::vector<uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

// Stores the low byte first, as BMP fields require, and drops bits above the sixteenth: 0x4D42
// becomes 0x42, 0x4D, the letters "BM".
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

// Runs of two or more as count, value; stretches of three or more other bytes
// in absolute mode (padded to a whole word); the rest as runs of one.
// The 24-bit picture as current painting programs save pictures with alpha: a
// version 5 header, bit fields for blue, green, red and alpha bytes, all opaque.
std::vector<uint8_t> makeBmp32(const std::vector<uint8_t>& picture24) {
    constexpr uint32_t headers = 14 + 124;
    // Four bytes a pixel make every row a multiple of four, so the rows need none of the padding
    // BMP otherwise asks for.
    const uint32_t pixelBytes = uint32_t{canvasWidth} * canvasHeight * 4;
    std::vector<uint8_t> file{'B', 'M'};
    auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(headers + pixelBytes, 4);
    put(0, 4);
    put(headers, 4);
    put(124, 4);
    put(canvasWidth, 4);
    // A positive height means the rows are stored bottom up, which is why the pixel loop below
    // counts y down.
    put(canvasHeight, 4);
    put(1, 2);
    put(32, 2);
    put(3, 4);  // bit fields
    put(pixelBytes, 4);
    put(2953, 4);
    put(2953, 4);
    put(0, 4);
    put(0, 4);
    // The masks go in the order red, green, blue, alpha. Read as little-endian words they put blue
    // in the first byte, matching the order in which the pixel loop writes its bytes.
    for (const uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) put(mask, 4);
    put(0x73524742, 4);  // "sRGB"
    // 74 bytes are written by now, so this adds 64 zero bytes for the remaining header fields and
    // brings the file to the pixel offset of 138 stated above.
    file.resize(headers, 0);
    for (int y = canvasHeight - 1; y >= 0; --y) {
        const uint8_t* row = &picture24[static_cast<size_t>(y) * canvasWidth * 3];
        for (int x = 0; x < canvasWidth; ++x)
            file.insert(file.end(), {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0xFF});
    }
    return file;
}

// Codes the pixels into their own buffer first, because the file size and the image size in the
// headers both need the finished length. Rows are coded separately, bottom row first, and no run
// crosses a row end.
std::vector<uint8_t> makeRle8(const std::vector<uint8_t>& picture, const std::vector<Rgb>& palette) {
    std::vector<uint8_t> code;
    for (int y = canvasHeight - 1; y >= 0; --y) {
        const uint8_t* row = &picture[static_cast<size_t>(y) * canvasWidth];
        int x = 0;
        while (x < canvasWidth) {
            // The count has to fit in one byte, so 300 equal pixels become a run of 255 and one of
            // 45.
            int run = 1;
            while (x + run < canvasWidth && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 2) {
                code.push_back(static_cast<uint8_t>(run));
                code.push_back(row[x]);
                x += run;
                continue;
            }
            // The pixel at x is known to differ from its right neighbour. The stretch grows until
            // a pair of equal bytes begins, leaving that pair to the next run: 5 6 7 7 7 gives a
            // stretch of two, then a run of three. The inner bound keeps the comparison from
            // reading past the row.
            int literal = 1;
            while (x + literal < canvasWidth && literal < 255 &&
                   !(x + literal + 1 < canvasWidth && row[x + literal + 1] == row[x + literal])) {
                ++literal;
            }
            // After a zero byte, the values 0, 1 and 2 are escapes for end of line, end of bitmap
            // and a position jump, so absolute mode cannot express a stretch shorter than three.
            if (literal < 3) {
                for (int k = 0; k < literal; ++k) {
                    code.push_back(1);
                    code.push_back(row[x + k]);
                }
            } else {
                code.push_back(0);
                code.push_back(static_cast<uint8_t>(literal));
                code.insert(code.end(), row + x, row + x + literal);
                if (literal & 1) code.push_back(0);
            }
            x += literal;
        }
        // Closes the row with 0, 0. The top row, coded last, gets 0, 1 instead, which ends the
        // bitmap.
        code.push_back(0);
        code.push_back(y == 0 ? 1 : 0);
    }
    std::vector<uint8_t> file;
    // 1078 bytes: two headers and 256 palette entries of four bytes. The palette must therefore
    // hold exactly 256 colours, or the pixel code would not start at this offset.
    const uint32_t offBits = 14 + 40 + 1024;
    putU16(file, 0x4D42);
    putU32(file, offBits + static_cast<uint32_t>(code.size()));
    putU32(file, 0);
    putU32(file, offBits);
    putU32(file, 40);
    putU32(file, canvasWidth);
    putU32(file, canvasHeight);
    putU16(file, 1);
    putU16(file, 8);
    putU32(file, 1);  // RLE8
    putU32(file, static_cast<uint32_t>(code.size()));
    putU32(file, 2953);
    putU32(file, 2953);
    putU32(file, 256);
    putU32(file, 256);
    for (const Rgb& c : palette) {
        file.push_back(c.blue);
        file.push_back(c.green);
        file.push_back(c.red);
        file.push_back(0);
    }
    file.insert(file.end(), code.begin(), code.end());
    return file;
}

}  // namespace

Inputs makeInputs() {
    Inputs in;
    // All random inputs draw from this one generator in turn, so adding, removing or moving a draw
    // changes what is made after it, and the checksums with it.
    std::mt19937 rng(20261220);
    std::uniform_int_distribution<int> byte(0, 255);

    // Blue is the index, so every colour is distinct and nearest-colour
    // mapping finds each index again.
    for (int i = 0; i < 256; ++i) {
        // Braces evaluate their elements from left to right, which fixes which random byte becomes
        // which component.
        in.palette.push_back(
            Rgb{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(i)});
    }

    in.background.resize(static_cast<size_t>(canvasWidth) * canvasHeight);
    for (uint8_t& b : in.background) b = static_cast<uint8_t>(byte(rng));

    in.sprite = benchfixtures::makeBlobSprite(rng, spriteSize);
    in.packedSprite = benchfixtures::packRunPacked8(in.sprite, spriteSize, spriteSize);

    in.texture.resize(static_cast<size_t>(textureSize) * textureSize);
    for (int y = 0; y < textureSize; ++y) {
        for (int x = 0; x < textureSize; ++x) {
            // Squares of eight texels alternate between values that follow the column and values
            // that follow the row: texel (0, 0) is 120 and (8, 0) is 48. A swapped or shifted
            // coordinate therefore changes the output.
            in.texture[static_cast<size_t>(y) * textureSize + x] =
                static_cast<uint8_t>(((x / 8 + y / 8) & 1) ? 40 + x : 120 + y);
        }
    }

    in.remapTable.resize(256);
    for (int i = 0; i < 256; ++i) in.remapTable[i] = static_cast<uint8_t>(byte(rng));
    in.blendTable.resize(256 * 256);
    for (int s = 0; s < 256; ++s) {
        // The row is the source value and the column the target. The arithmetic binds before the
        // exclusive or, so s = 10, t = 100 gives 310 / 4 = 77, then 77 ^ 2 = 79. The result stays
        // within a byte.
        for (int t = 0; t < 256; ++t) in.blendTable[s * 256 + t] = static_cast<uint8_t>((s + 3 * t) / 4 ^ (s & 7));
    }

    std::uniform_int_distribution<int> lineX(0, canvasWidth - 1);
    std::uniform_int_distribution<int> lineY(0, canvasHeight - 1);
    for (int i = 0; i < 1000; ++i) {
        const LineSegment s{lineX(rng), lineY(rng), lineX(rng), lineY(rng)};
        in.lines.push_back(s);
        // Counts one pixel per step along the longer axis plus the start: (10, 20) to (110, 50) is
        // 101 pixels, and a single point is 1.
        in.linePixels += std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1;
    }

    // A square of side about 155 turned by 45 degrees: what a cube face covers.
    in.quad[0] = QuadCorner{320, 130, 0, 0};
    in.quad[1] = QuadCorner{210, 240, 0, textureSize};
    in.quad[2] = QuadCorner{330, 350, textureSize, textureSize};
    in.quad[3] = QuadCorner{430, 230, textureSize, 0};
    // Sums the cross products of neighbouring corners, the last wrapping to the first. These
    // corners give -48500. The sign depends only on their direction round the quad, so the
    // absolute value is halved to 24250 pixels.
    int64_t twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
        const QuadCorner& a = in.quad[i];
        const QuadCorner& b = in.quad[(i + 1) % 4];
        twiceArea += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
    }
    in.quadPixels = std::abs(twiceArea) / 2;

    in.picture8 = makePicture(rng);
    in.picture24.resize(in.picture8.size() * 3);
    for (size_t i = 0; i < in.picture8.size(); ++i) {
        const Rgb& c = in.palette[in.picture8[i]];
        in.picture24[3 * i] = c.blue;
        in.picture24[3 * i + 1] = c.green;
        in.picture24[3 * i + 2] = c.red;
    }

    // raster8 keeps a pointer to this palette, so it has to live until the last indexed file below
    // is written.
    graphics::Palette palette;
    graphics::ColourTriple colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = graphics::ColourTriple{in.palette[i].blue, in.palette[i].green, in.palette[i].red};
    palette.setColours(colours, 0, 256);
    graphics::RasterInfo raster8(in.picture8.data(), graphics::PixelFormat::Indexed8, 0, canvasWidth, canvasHeight);
    raster8.palette = &palette;
    graphics::RasterInfo raster24(in.picture24.data(), graphics::PixelFormat::Bgr24, 0, canvasWidth, canvasHeight);
    in.pcxFile = writeWithPalette8(graphics::extensionCode("PCX"), raster8);
    // The 8-bit and 24-bit files use the same format code; what differs is the pixel format of the
    // raster handed over.
    in.bmp8File = writeWithPalette8(graphics::extensionCode("BMP"), raster8);
    in.bmp24File = writeWithPalette8(graphics::extensionCode("BMP"), raster24);
    in.rle8File = makeRle8(in.picture8, in.palette);
    in.bmp32File = makeBmp32(in.picture24);
    in.gifFile = writeWithPalette8(graphics::extensionCode("GIF"), raster8);
    return in;
}

}  // namespace peers
