// PNG through the codec tables: every raster format written and read back,
// files of every colour type and bit depth made outside the library (by hand
// and by Pillow), and truncated, corrupted or oversized files failing cleanly.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/core/picture_size.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "support/bounded_child.h"
#include "support/build_features.h"
#include "support/noise_picture.h"
#include "support/pillow.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

class Picture {
public:
    explicit Picture(const std::string& path) : result(loadImageFile(path.c_str(), raster)) {}
    ~Picture() { releasePicture(raster); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    RasterInfo raster;  // before result, which fills it
    ErrorCode result;
};

// Red, green, blue per pixel, rows top-down: Indexed8 through its palette
// (black without one), Rgb555 expanded.
Bytes rgbOf(const RasterInfo& r) {
    Bytes out;
    for (int y = 0; y < r.height; ++y) {
        // Rows are stepped by pitch and not by width, so spare bytes at the end of a row stay out
        // of the result and pictures of different pitch can be compared.
        const uint8_t* row = r.pixels + y * r.pitch;
        for (int x = 0; x < r.width; ++x) {
            ColourTriple c;
            if (r.format == PixelFormat::Indexed8) {
                if (r.palette != nullptr) c = r.palette->colours[row[x]];
            } else if (r.format == PixelFormat::Bgr24) {
                // The bytes are passed in stored order, which relies on ColourTriple's members
                // being in the order of a Bgr24 pixel's bytes.
                c = ColourTriple{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
            } else {
                // The low byte comes first: bytes 0x34, 0x12 join to 0x1234.
                c = fromRgb555(static_cast<uint16_t>(row[2 * x] | (row[2 * x + 1] << 8)));
            }
            out.insert(out.end(), {c.red, c.green, c.blue});
        }
    }
    return out;
}

// Copies width bytes from each row and leaves out the spare ones. That is one byte per pixel, so
// the result has meaning only for Indexed8.
Bytes indicesOf(const RasterInfo& r) {
    Bytes out;
    for (int y = 0; y < r.height; ++y) out.insert(out.end(), r.pixels + y * r.pitch, r.pixels + y * r.pitch + r.width);
    return out;
}

struct SizeCase {
    PixelFormat format;
    int16_t width;
    int16_t height;
    int16_t spare;  // bytes past each row's pixels
    bool withPalette;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing case in words
// instead of as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << "format " << static_cast<int>(c.format) << ", " << c.width << " by " << c.height << ", spare " << c.spare
        << (c.withPalette ? "" : ", no palette");
}

class PngRoundTrip : public testing::TestWithParam<SizeCase> {};

// Indexed8 comes back with its indices and 256 colours, Bgr24 byte for byte,
// Rgb555 as the Bgr24 picture of its expanded colours.
TEST_P(PngRoundTrip, NoisePicturesComeBackUnchanged) {
    const SizeCase c = GetParam();
    const int16_t pitch = static_cast<int16_t>(bytesPerPixel(c.format) * c.width + c.spare);
    std::mt19937 random(static_cast<uint32_t>(c.width * 17 + c.height));
    Bytes pixels =
        testing_support::noisePixels(c.format, static_cast<size_t>(pitch) * static_cast<size_t>(c.height), random);
    RasterInfo raster(pixels.data(), c.format, 0, c.width, c.height, pitch);
    Palette palette;
    ColourTriple colours[256];
    testing_support::randomColours(colours, random);
    palette.setColours(colours, 0, 256);
    // An 8-bit picture always has colours to store: its own or, here, grey ones.
    Palette greys;
    ColourTriple greyColours[256];
    for (int i = 0; i < 256; ++i) greyColours[i] = ColourTriple{uint8_t(i), uint8_t(i), uint8_t(i)};
    greys.setColours(greyColours, 0, 256);
    if (c.withPalette) {
        raster.palette = &palette;
    } else if (c.format == PixelFormat::Indexed8) {
        raster.palette = &greys;
    }

    testing_support::TempDir dir;
    const std::string name = dir.file("copy.png");
    ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    const Picture copy(name);
    ASSERT_EQ(copy.result, ErrorCode::Ok) << errorMessage(copy.result);
    const PixelFormat expected = c.format == PixelFormat::Indexed8 ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
    EXPECT_EQ(copy.raster.format, expected);
    EXPECT_EQ(copy.raster.width, c.width);
    EXPECT_EQ(copy.raster.height, c.height);
    EXPECT_EQ(copy.raster.transparent, 0);
    EXPECT_TRUE(rgbOf(copy.raster) == rgbOf(raster)) << "colours differ";
    if (c.format != PixelFormat::Indexed8) {
        EXPECT_EQ(copy.raster.palette, nullptr);
        return;
    }
    EXPECT_TRUE(indicesOf(copy.raster) == indicesOf(raster)) << "indices differ";
    ASSERT_NE(copy.raster.palette, nullptr);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(copy.raster.palette->colours[i], c.withPalette ? colours[i] : greyColours[i]) << "colour " << i;
    }
}

// The cases take in single pixels, rows with and without spare bytes, and Indexed8 without a
// palette. For example, 5 Bgr24 pixels with 1 spare byte have a pitch of 16.
INSTANTIATE_TEST_SUITE_P(
    Save, PngRoundTrip,
    testing::Values(SizeCase{PixelFormat::Indexed8, 1, 1, 0, true}, SizeCase{PixelFormat::Indexed8, 5, 3, 3, true},
                    SizeCase{PixelFormat::Indexed8, 300, 40, 7, true}, SizeCase{PixelFormat::Indexed8, 9, 4, 0, false},
                    SizeCase{PixelFormat::Bgr24, 1, 2, 0, false}, SizeCase{PixelFormat::Bgr24, 5, 3, 1, false},
                    SizeCase{PixelFormat::Bgr24, 126, 17, 0, false}, SizeCase{PixelFormat::Rgb555, 1, 1, 0, false},
                    SizeCase{PixelFormat::Rgb555, 129, 8, 2, false}));

TEST(PngWrite, FormatsWithoutAPngFormAreBadFormatBeforeAnythingIsWritten) {
    Bytes pixels(64, 0);
    testing_support::TempDir dir;
    const std::string name = dir.file("x.png");
    // One value is made by a cast and the other is a named format; both must be refused.
    for (PixelFormat format : {static_cast<PixelFormat>(4), PixelFormat::RunPacked8}) {
        // The pitch is given outright: 4 rows of 8 bytes use 32 of the buffer's 64.
        const RasterInfo raster(pixels.data(), format, 0, 4, 4, 8);
        EXPECT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::BadFormat) << static_cast<int>(format);
        // Both turns use the same name, so bytes left by the first refusal would show up in the
        // second as well.
        EXPECT_TRUE(testing_support::readFile(name).empty());
    }
}

// --- Files made by hand ---------------------------------------------------------

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // Inverting on entry and again on return lets a caller pass an earlier result as crc and carry
    // on over further bytes; the default 0 starts afresh.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the constant
        // is mixed in only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void putU32(Bytes& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the checksum below covers type and data but not the
    // length. A chunk without data is therefore 12 bytes: 4 of length, 4 of type and 4 of
    // checksum.
    putU32(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putU32(out, crc32(typed.data(), typed.size()));
}

// A file of the signature and a header claiming width by height of the colour
// type and depth, then an IDAT of the given bytes and, if asked, IEND.
Bytes headerOnlyPng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, const Bytes& idat) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putU32(header, width);
    putU32(header, height);
    // With the two sizes this makes the header's 13 bytes. The three zeros are the compression
    // method, the filter method and no interlacing.
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    // Colour type 3 must have its palette before the picture data; 768 bytes are 256 colours of
    // three bytes. Without it a palette case could be refused for the missing chunk and not for
    // its size.
    if (colourType == 3) putChunk(out, "PLTE", Bytes(768, 0x40));
    putChunk(out, "IDAT", idat);
    // The end chunk is always written, so a refusal has to come from the header or the picture
    // data and not from a file that stops early.
    putChunk(out, "IEND", {});
    return out;
}

// Loads a damaged file and checks both the error and that no pointers are left for the caller to
// release. With readErrorOnly set, BadFormat is no longer accepted.
void expectCleanFailure(const std::string& path, const std::string& label, bool readErrorOnly = false) {
    RasterInfo out;
    const ErrorCode result = loadImageFile(path.c_str(), out);
    if (readErrorOnly) {
        EXPECT_EQ(result, ErrorCode::ReadError) << label;
    } else {
        EXPECT_TRUE(result == ErrorCode::ReadError || result == ErrorCode::BadFormat)
            << label << ": " << static_cast<int>(result) << " " << errorMessage(result);
    }
    EXPECT_EQ(out.pixels, nullptr) << label;
    EXPECT_EQ(out.palette, nullptr) << label;
}

// A real file cut short anywhere, or with any one byte of its chunks changed,
// fails with ReadError or BadFormat and leaves nothing allocated (the
// sanitizers watch for leaks and stray reads).
TEST(PngRead, TruncatedAndCorruptedFilesFailCleanly) {
    testing_support::TempDir dir;
    std::mt19937 random(11);
    Bytes pixels(40 * 30 * 3);
    for (auto& p : pixels) p = static_cast<uint8_t>(random());
    const RasterInfo raster(pixels.data(), PixelFormat::Bgr24, 0, 40, 30);
    const std::string original = dir.file("original.png");
    ASSERT_EQ(saveImageFile(original.c_str(), raster), ErrorCode::Ok);
    const Bytes file = testing_support::readFile(original);
    ASSERT_GT(file.size(), 100u);

    // Cut inside the signature, the header and the picture data. The last 12
    // bytes are the end chunk, which a reader need not see.
    for (size_t length = 0; length + 12 < file.size(); length += length < 64 ? 1 : 97) {
        const std::string cut = dir.write("cut.png", Bytes(file.begin(), file.begin() + length));
        expectCleanFailure(cut, "cut at " + std::to_string(length), length >= 8);
    }
    // Every changed byte before the end chunk breaks the signature, a length,
    // a chunk type, the data or a checksum.
    for (size_t at = 0; at + 12 < file.size(); at += at < 64 ? 1 : 53) {
        Bytes changed = file;
        changed[at] ^= 0x5A;
        const std::string name = dir.write("changed.png", changed);
        RasterInfo out;
        const ErrorCode result = loadImageFile(name.c_str(), out);
        if (result == ErrorCode::Ok) {
            ADD_FAILURE() << "changed byte at " << at << " was taken";
            releasePicture(out);
            continue;
        }
        EXPECT_EQ(out.pixels, nullptr) << at;
        EXPECT_EQ(out.palette, nullptr) << at;
    }
}

TEST(PngRead, SizesAreCheckedBeforeAnythingIsAllocated) {
    testing_support::TempDir dir;
    struct Case {
        const char* label;
        Bytes file;
        ErrorCode expected;
    };
    // A raster's width, height and pitch stop at 32767. 10923 RGB pixels need 32769 bytes a row,
    // just over, while 10922 would need 32766. The 10000 by 10000 claim passes the size checks and
    // fails only because 16 zero bytes are no compressed picture; 30000 by 30000, or 900 million
    // pixels, is stopped by the picture limit first. Depth 3 is not one PNG allows.
    const Case cases[] = {
        // Too wide or too tall for a raster's 16-bit fields.
        {"32768 wide palette", headerOnlyPng(32768, 1, 8, 3, Bytes(16, 0)), ErrorCode::BadFormat},
        {"10923 wide RGB", headerOnlyPng(10923, 1, 8, 2, Bytes(16, 0)), ErrorCode::BadFormat},
        {"32768 tall grey", headerOnlyPng(1, 32768, 8, 0, Bytes(16, 0)), ErrorCode::BadFormat},
        {"zero wide", headerOnlyPng(0, 1, 8, 0, Bytes(16, 0)), ErrorCode::BadFormat},
        // 10000 by 10000 claimed by a file of a few dozen bytes.
        {"huge claim", headerOnlyPng(10000, 10000, 8, 0, Bytes(16, 0)), ErrorCode::ReadError},
        {"over the largest picture", headerOnlyPng(30000, 30000, 8, 0, Bytes(16, 0)), ErrorCode::LimitExceeded},
        {"bad depth", headerOnlyPng(4, 4, 3, 0, Bytes(16, 0)), ErrorCode::BadFormat},
        {"not a png", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, ErrorCode::BadFormat},
    };
    for (const Case& c : cases) {
        const std::string name = dir.write("claim.png", c.file);
        RasterInfo out;
        EXPECT_EQ(loadImageFile(name.c_str(), out), c.expected) << c.label;
        // Checked for each case, since a reader that allocated from the claimed size before
        // failing must not hand that memory back.
        EXPECT_EQ(out.pixels, nullptr) << c.label;
        EXPECT_EQ(out.palette, nullptr) << c.label;
    }
}

// A zlib stream of count zero bytes, in one block of fixed Huffman codes: a
// literal 0, then copies of 258 bytes from one back, then literals.
Bytes zlibOfZeros(int64_t count) {
    Bytes out{0x78, 0x01};
    uint32_t bits = 0;
    int used = 0;
    const auto put = [&](uint32_t value, int length) {  // LSB first
        bits |= value << used;
        used += length;
        while (used >= 8) {
            out.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            used -= 8;
        }
    };
    // Huffman codes go most significant bit first.
    const auto code = [&](uint32_t value, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1u) << (length - 1 - i);
        put(reversed, length);
    };
    put(1, 1);  // final block
    put(1, 2);  // fixed codes
    int64_t left = count;
    if (left > 0) {
        code(0x30, 8);  // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    if (used > 0) out.push_back(static_cast<uint8_t>(bits));
    const uint32_t adler = static_cast<uint32_t>(count % 65521) << 16 | 1;  // zeros: a stays 1
    putU32(out, adler);
    return out;
}

// An all-transparent RGBA picture of 8-bit channels, plain or interlaced.
Bytes transparentRgba(uint32_t width, uint32_t height, bool interlaced) {
    int64_t rawBytes = 0;
    if (!interlaced) {
        rawBytes = int64_t{height} * (1 + 4 * int64_t{width});
    } else {
        const int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        const int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int p = 0; p < 7; ++p) {
            const int64_t columns = (int64_t{width} - start[p][0] + step[p][0] - 1) / step[p][0];
            const int64_t rows = (int64_t{height} - start[p][1] + step[p][1] - 1) / step[p][1];
            if (columns > 0 && rows > 0) rawBytes += rows * (1 + 4 * columns);
        }
    }
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putU32(header, width);
    putU32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibOfZeros(rawBytes));
    putChunk(out, "IEND", {});
    return out;
}

TEST(PngReadDeathTest, AlphaIsLaidOverBlackWithinTheResultAndARow) {
    SKIP_WITHOUT_PROCESSES();
    // 8192 x 4096 RGBA: a 100 MB result; a whole picture of alpha staged
    // beside it would need 134 MB more than the 64 MB the load is given.
    constexpr uint32_t width = 8192, height = 4096;
    const int64_t result = int64_t{width} * height * 3;
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const Bytes file = transparentRgba(width, height, interlaced);
        ASSERT_LT(file.size(), 1u << 20);
        const testing_support::BoundedOutcome outcome =
            testing_support::runBounded(result + (int64_t{64} << 20), 60, [&] {
                RasterInfo out;
                const ErrorCode loaded = loadImageMemory(file.data(), file.size(), extensionCode("PNG"), out);
                if (loaded != ErrorCode::Ok) return -static_cast<int>(loaded);
                if (out.format != PixelFormat::Bgr24 || out.width != static_cast<int16_t>(width)) return 100;
                for (int32_t i = 0; i < out.size; i += 4099) {
                    if (out.pixels[i] != 0) return 101;
                }
                return 0;
            });
        EXPECT_TRUE(outcome.exited && outcome.code == 0)
            << outcome.describe() << "; OutOfMemory (1) means the alpha was staged whole";
    }
}

TEST(PngRead, PicturesOverTheLargestPictureLimitAreRefused) {
    testing_support::TempDir dir;
    // 20 by 10 is 200 pixels, the number the two limits below sit around.
    Bytes pixels(20 * 10 * 3, 0x33);
    const RasterInfo raster(pixels.data(), PixelFormat::Bgr24, 0, 20, 10);
    const std::string name = dir.file("limit.png");
    ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    // The limit counts pixels and includes its own value: 199 refuses this picture and 200 takes
    // it.
    setLargestPicture(199);
    RasterInfo out;
    const ErrorCode refused = loadImageFile(name.c_str(), out);
    // Must come before the Picture below, whose constructor does the loading.
    setLargestPicture(200);
    const Picture taken(name);
    // The limit is shared by the whole program, so it goes back to the default before any check
    // runs. The results are kept in variables until then, and nothing between the first change and
    // this line can leave the test early.
    setLargestPicture(defaultLargestPicture);
    EXPECT_EQ(refused, ErrorCode::LimitExceeded);
    EXPECT_EQ(out.pixels, nullptr);
    EXPECT_EQ(taken.result, ErrorCode::Ok);
}

// --- Files made outside the library ----------------------------------------------

// Writes PNG files of every colour type and bit depth into the folder given,
// each with NAME.rgb (its colours over black, red, green, blue per pixel) and,
// for palette and grey pictures of up to 8 bits, NAME.idx (its indices or grey
// levels), and prints "NAME FORMAT WIDTH HEIGHT" for each: FORMAT is P for an
// Indexed8 decode, T for Bgr24. Most files are put together chunk by chunk here,
// so that depths and transparency Pillow does not write are covered; a few are
// written by Pillow itself. 16-bit samples are 257 times an 8-bit value, which
// every reduction to 8 bits maps back to that value.
constexpr const char* makerScript = R"PY(
import os, random, struct, sys, zlib
from PIL import Image

out = sys.argv[1]
rnd = random.Random(5)
W, H = 13, 7
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]

def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

def pack_row(samples, depth):
    if depth == 16:
        return b''.join(struct.pack('>H', s) for s in samples)
    if depth == 8:
        return bytes(samples)
    per = 8 // depth
    row = bytearray()
    for i in range(0, len(samples), per):
        byte = 0
        for k in range(per):
            s = samples[i + k] if i + k < len(samples) else 0
            byte |= s << (8 - depth * (k + 1))
        row.append(byte)
    return bytes(row)

def png(name, colour_type, depth, pixels, channels, plte=None, trns=None, interlace=False):
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        xs = range(x0, W, dx)
        if len(xs) == 0:
            continue
        for y in range(y0, H, dy):
            samples = [v for x in xs for v in pixels[y][x]]
            raw += b'\0' + pack_row(samples, depth)
    ihdr = struct.pack('>IIBBBBB', W, H, depth, colour_type, 0, 0, 1 if interlace else 0)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
    if plte is not None:
        data += chunk(b'PLTE', bytes(v for c in plte for v in c))
    if trns is not None:
        data += chunk(b'tRNS', trns)
    data += chunk(b'IDAT', zlib.compress(bytes(raw))) + chunk(b'IEND', b'')
    open(os.path.join(out, name + '.png'), 'wb').write(data)

def over(c, a):
    return (c * a + 127) // 255

def expect(name, kind, rgb, idx=None):
    open(os.path.join(out, name + '.rgb'), 'wb').write(bytes(v for row in rgb for p in row for v in p))
    if idx is not None:
        open(os.path.join(out, name + '.idx'), 'wb').write(bytes(v for row in idx for v in row))
    print(name, kind, W, H)

def grid(f):
    return [[f(x, y) for x in range(W)] for y in range(H)]

for depth in (1, 2, 4, 8):
    n = 1 << depth
    plte = [(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256)) for _ in range(min(n, 200))]
    idx = grid(lambda x, y: rnd.randrange(len(plte)))
    png('palette%d' % depth, 3, depth, grid(lambda x, y: (idx[y][x],)), 1, plte=plte)
    expect('palette%d' % depth, 'P', grid(lambda x, y: plte[idx[y][x]]), idx)
    alphas = bytes(rnd.randrange(256) for _ in range(len(plte) // 2 + 1))
    png('palette%d_trns' % depth, 3, depth, grid(lambda x, y: (idx[y][x],)), 1, plte=plte, trns=alphas)
    def shown(i):
        a = alphas[i] if i < len(alphas) else 255
        return tuple(over(c, a) for c in plte[i])
    expect('palette%d_trns' % depth, 'P', grid(lambda x, y: shown(idx[y][x])), idx)

    levels = grid(lambda x, y: rnd.randrange(n))
    grey = lambda v: (v * 255 // (n - 1),) * 3
    png('grey%d' % depth, 0, depth, grid(lambda x, y: (levels[y][x],)), 1)
    expect('grey%d' % depth, 'P', grid(lambda x, y: grey(levels[y][x])), levels)
    hidden = levels[0][0]
    png('grey%d_trns' % depth, 0, depth, grid(lambda x, y: (levels[y][x],)), 1, trns=struct.pack('>H', hidden))
    expect('grey%d_trns' % depth, 'P',
           grid(lambda x, y: (0, 0, 0) if levels[y][x] == hidden else grey(levels[y][x])), levels)

for depth in (8, 16):
    k = 257 if depth == 16 else 1
    g = grid(lambda x, y: (rnd.randrange(256), rnd.randrange(256)))
    if depth == 16:
        png('grey16', 0, 16, grid(lambda x, y: (g[y][x][0] * k,)), 1)
        expect('grey16', 'T', grid(lambda x, y: (g[y][x][0],) * 3))
    png('grey_alpha%d' % depth, 4, depth, grid(lambda x, y: (g[y][x][0] * k, g[y][x][1] * k)), 2)
    expect('grey_alpha%d' % depth, 'T', grid(lambda x, y: (over(g[y][x][0], g[y][x][1]),) * 3))
    c = grid(lambda x, y: tuple(rnd.randrange(256) for _ in range(4)))
    png('rgb%d' % depth, 2, depth, grid(lambda x, y: tuple(v * k for v in c[y][x][:3])), 3)
    expect('rgb%d' % depth, 'T', grid(lambda x, y: c[y][x][:3]))
    key = c[1][1][:3]
    png('rgb%d_trns' % depth, 2, depth, grid(lambda x, y: tuple(v * k for v in c[y][x][:3])), 3,
        trns=struct.pack('>HHH', *(v * k for v in key)))
    expect('rgb%d_trns' % depth, 'T', grid(lambda x, y: (0, 0, 0) if c[y][x][:3] == key else c[y][x][:3]))
    png('rgba%d' % depth, 6, depth, grid(lambda x, y: tuple(v * k for v in c[y][x])), 4)
    expect('rgba%d' % depth, 'T', grid(lambda x, y: tuple(over(v, c[y][x][3]) for v in c[y][x][:3])))
    png('rgba%d_interlaced' % depth, 6, depth, grid(lambda x, y: tuple(v * k for v in c[y][x])), 4, interlace=True)
    expect('rgba%d_interlaced' % depth, 'T', grid(lambda x, y: tuple(over(v, c[y][x][3]) for v in c[y][x][:3])))

plte = [(rnd.randrange(256), rnd.randrange(256), rnd.randrange(256)) for _ in range(16)]
idx = grid(lambda x, y: rnd.randrange(16))
png('palette4_interlaced', 3, 4, grid(lambda x, y: (idx[y][x],)), 1, plte=plte, interlace=True)
expect('palette4_interlaced', 'P', grid(lambda x, y: plte[idx[y][x]]), idx)

# Written by Pillow.
im = Image.new('P', (W, H))
im.putpalette([v for c in plte for v in c] + [0] * (768 - 48))
im.putdata([idx[y][x] for y in range(H) for x in range(W)])
im.save(os.path.join(out, 'pillow_p.png'))
expect('pillow_p', 'P', grid(lambda x, y: plte[idx[y][x]]), idx)
c = grid(lambda x, y: tuple(rnd.randrange(256) for _ in range(4)))
rgba = Image.new('RGBA', (W, H))
rgba.putdata([c[y][x] for y in range(H) for x in range(W)])
rgba.save(os.path.join(out, 'pillow_rgba.png'))
expect('pillow_rgba', 'T', grid(lambda x, y: tuple(over(v, c[y][x][3]) for v in c[y][x][:3])))
rgba.convert('RGB').save(os.path.join(out, 'pillow_rgb.png'))
expect('pillow_rgb', 'T', grid(lambda x, y: c[y][x][:3]))
l = Image.new('L', (W, H))
l.putdata([idx[y][x] * 16 for y in range(H) for x in range(W)])
l.save(os.path.join(out, 'pillow_l.png'))
expect('pillow_l', 'P', grid(lambda x, y: (idx[y][x] * 16,) * 3), grid(lambda x, y: idx[y][x] * 16))
)PY";

// The files of a folder PALETTE8_PNG_CASES names, with the script's output
// in listing.txt, stand in for a run of the script: a Windows build under Wine
// cannot start this machine's Python, so its build runs the script first
// (tests/windows/make_png_cases.py).
std::string madeBeforehand(std::string& folder) {
    const char* made = std::getenv("PALETTE8_PNG_CASES");
    if (made == nullptr || *made == 0) return {};
    folder = made;
    const Bytes listing = testing_support::readFile(folder + "/listing.txt");
    return std::string(listing.begin(), listing.end());
}

TEST(PngRead, EveryColourTypeAndDepthMadeOutsideTheLibrary) {
    testing_support::TempDir scratch;
    std::string folder = scratch.path().string();
    std::string listing = madeBeforehand(folder);
    if (listing.empty()) {
        const std::string python = testing_support::pythonWithPillow();
        if (python.empty()) GTEST_SKIP() << "no python3 with PIL";
        const std::string script = scratch.write("make.py", Bytes(makerScript, makerScript + std::strlen(makerScript)));
        listing = testing_support::runCommand(python + " " + script + " '" + folder + "' 2>&1");
    }
    ASSERT_FALSE(listing.empty()) << "the maker script failed";
    const auto file = [&](const std::string& leaf) { return folder + "/" + leaf; };

    std::istringstream lines(listing);
    std::string name, kind;
    int width = 0, height = 0, files = 0;
    while (lines >> name >> kind >> width >> height) {
        SCOPED_TRACE(name);
        ++files;
        const Picture picture(file(name + ".png"));
        ASSERT_EQ(picture.result, ErrorCode::Ok) << errorMessage(picture.result);
        EXPECT_EQ(picture.raster.format, kind == "P" ? PixelFormat::Indexed8 : PixelFormat::Bgr24);
        EXPECT_EQ(picture.raster.width, width);
        EXPECT_EQ(picture.raster.height, height);
        EXPECT_TRUE(rgbOf(picture.raster) == testing_support::readFile(file(name + ".rgb"))) << "colours differ";
        if (kind == "P") {
            EXPECT_TRUE(indicesOf(picture.raster) == testing_support::readFile(file(name + ".idx")))
                << "indices differ";
        }
    }
    EXPECT_EQ(files, 32) << listing;
}

}  // namespace
}  // namespace graphics
