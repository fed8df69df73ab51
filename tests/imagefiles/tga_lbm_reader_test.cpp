// TGA and LBM pictures built inline: the forms the outside-made fixtures do not
// cover (alpha in use or not, runs across rows, half-brite, HAM) and damaged
// files; TGA files we write read back exactly.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace testing_support {
namespace {

using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using graphics::RasterInfo;
using Bytes = std::vector<uint8_t>;

// Builds small TGA and LBM files byte by byte, loads them through loadImageMemory and compares the
// error code and rows with values worked out by hand. The helpers join headers, chunks and data
// into one Bytes; Loaded runs the loader and owns the pixels and palette handed back, so it must
// not be copied, or both copies would free the same memory. TGA pictures are also saved to a
// temporary folder and read back.
struct Loaded {
    Loaded(const Bytes& file, uint32_t extension)
        : result(graphics::loadImageMemory(file.data(), file.size(), extension, raster)) {}
    ~Loaded() {
        RasterInfo::freePixels(raster.pixels);
        delete raster.palette;
    }
    Bytes rows() const {
        Bytes out;
        // Steps by pitch but copies width pixels, so padding between rows stays out of the
        // comparison.
        const int rowBytes = graphics::bytesPerPixel(raster.format) * raster.width;
        for (int y = 0; y < raster.height; ++y) {
            out.insert(out.end(), raster.pixels + y * raster.pitch, raster.pixels + y * raster.pitch + rowBytes);
        }
        return out;
    }
    // Must stay declared before result: members are initialised in declaration order, and result's
    // initialiser has the loader fill raster.
    RasterInfo raster;
    ErrorCode result;
};

// Gives the 18 header bytes with no ID field and no colour map. Sizes are little-endian: 8000 is
// 0x1F40 and goes out as 0x40, 0x1F. In the descriptor the low four bits count the alpha bits,
// 0x10 means right to left and 0x20 top row first; 0x28 is top down with 8 alpha bits.
Bytes tgaHeader(uint8_t type, uint8_t bits, uint16_t width, uint16_t height, uint8_t descriptor) {
    return {0,
            0,
            type,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8),
            bits,
            descriptor};
}

// Takes the left side by value, so a chain of + keeps appending to one moved buffer instead of
// copying the bytes joined so far.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TgaReader, AlphaCountsOnlyWhereItIsInUse) {
    struct Case {
        const char* what;
        Bytes file;
        PixelFormat format;
        Bytes rows;
    };
    // 0x801F has blue 31 and the alpha bit set, so it widens to blue 255; 0x03E0 has the bit clear
    // and turns black. Over black, 200 at alpha 128 becomes 200 * 128 / 255 = 100. In the run case
    // 0x82 repeats 7 three times and 0x00 brings one literal 9; 7, 7, 7, 9 fills the bottom row
    // first, so top down the rows read 7, 9 and 7, 7.
    const Case cases[] = {
        {"16 bits without alpha bits stay 5-5-5",
         tgaHeader(2, 16, 2, 1, 0x20) + Bytes{0x1F, 0x80, 0xE0, 0x03},
         PixelFormat::Rgb555,
         {0x1F, 0x00, 0xE0, 0x03}},
        {"16 bits whose alpha bits are all clear are opaque",
         tgaHeader(2, 16, 1, 1, 0x21) + Bytes{0x1F, 0x00},
         PixelFormat::Rgb555,
         {0x1F, 0x00}},
        {"16 bits with alpha in use: clear is black, channels widened",
         tgaHeader(2, 16, 2, 1, 0x21) + Bytes{0x1F, 0x80, 0xE0, 0x03},
         PixelFormat::Bgr24,
         {255, 0, 0, 0, 0, 0}},
        {"32 bits laid over black",
         tgaHeader(2, 32, 2, 1, 0x28) + Bytes{200, 100, 50, 255, 200, 100, 50, 128},
         PixelFormat::Bgr24,
         {200, 100, 50, 100, 50, 25}},
        {"32 bits whose alpha is zero throughout are opaque",
         tgaHeader(2, 32, 1, 1, 0x28) + Bytes{1, 2, 3, 0},
         PixelFormat::Bgr24,
         {1, 2, 3}},
        {"a run reaching into the next row, bottom row first",
         tgaHeader(11, 8, 2, 2, 0) + Bytes{0x82, 7, 0x00, 9},
         PixelFormat::Indexed8,
         {7, 9, 7, 7}},
        {"right to left, top down", tgaHeader(3, 8, 3, 1, 0x30) + Bytes{1, 2, 3}, PixelFormat::Indexed8, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded pic(c.file, graphics::extensionCode("TGA"));
        ASSERT_EQ(pic.result, ErrorCode::Ok);
        EXPECT_EQ(pic.raster.format, c.format);
        EXPECT_EQ(pic.rows(), c.rows);
    }
}

TEST(TgaReader, DamagedAndForeignFilesFailCleanly) {
    struct Case {
        const char* what;
        Bytes file;
        ErrorCode expected;
    };
    // BadFormat is expected where the header is refused, ReadError where data runs out: 4 by 4
    // pixels of 3 bytes need 48 bytes and get 10. The huge claim is 32 million pixels, of which 64
    // bytes hold twelve.
    const Case cases[] = {
        {"no image data (type 0)", tgaHeader(0, 8, 1, 1, 0) + Bytes{0}, ErrorCode::BadFormat},
        {"a colour-mapped picture without a map", tgaHeader(1, 8, 1, 1, 0) + Bytes{0}, ErrorCode::BadFormat},
        {"true colour of 8 bits", tgaHeader(2, 8, 1, 1, 0) + Bytes{0}, ErrorCode::BadFormat},
        {"a zero width", tgaHeader(2, 24, 0, 1, 0), ErrorCode::BadFormat},
        {"pixels cut short", tgaHeader(2, 24, 4, 4, 0) + Bytes(10, 0), ErrorCode::ReadError},
        {"a header cut short", Bytes{0, 0, 2, 0}, ErrorCode::ReadError},
        {"a huge claim in a small file", tgaHeader(10, 32, 8000, 4000, 0) + Bytes(64, 0), ErrorCode::ReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded pic(c.file, graphics::extensionCode("TGA"));
        EXPECT_EQ(pic.result, c.expected);
        // A load that fails partway must also leave nothing for the caller to free.
        EXPECT_EQ(pic.raster.pixels, nullptr);
        EXPECT_EQ(pic.raster.palette, nullptr);
    }
}

TEST(TgaWriter, EveryWritableFormatReadsBackExactly) {
    TempDir dir;
    graphics::Palette palette;
    ColourTriple colours[256];
    // The product wraps at 256, so colour 200 is 200, 55, 120; its three parts differ, and a
    // swapped channel would show.
    for (int i = 0; i < 256; ++i) colours[i] = ColourTriple{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    palette.setColours(colours, 0, 256);
    for (PixelFormat format : {PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Bgr24}) {
        SCOPED_TRACE(static_cast<int>(format));
        constexpr int16_t width = 131, height = 3;  // rows longer than one packet
        Bytes pixels(static_cast<size_t>(graphics::bytesPerPixel(format) * width * height));
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 5 == 0 ? i : 3);
        if (format == PixelFormat::Rgb555) {
            // The odd bytes are the high halves of little-endian pixels. Their top bit is not part
            // of a 5-5-5 colour and the reader clears it, so it must be clear beforehand for an
            // exact match.
            for (size_t i = 1; i < pixels.size(); i += 2) pixels[i] &= 0x7F;
        }
        RasterInfo raster(pixels.data(), format, 0, width, height);
        raster.palette = &palette;
        const std::string path = dir.file("written.tga");
        ASSERT_EQ(graphics::saveImageFile(path.c_str(), raster), ErrorCode::Ok);
        RasterInfo back;
        ASSERT_EQ(graphics::loadImageFile(path.c_str(), back), ErrorCode::Ok);
        EXPECT_EQ(back.format, format);
        // Compares the whole buffer, unlike Loaded::rows(), so the loaded rows must also be
        // packed: 131 * 3 * 3 = 1179 bytes for Bgr24.
        EXPECT_EQ(Bytes(back.pixels, back.pixels + back.size), pixels);
        if (format == PixelFormat::Indexed8) {
            ASSERT_NE(back.palette, nullptr);
            EXPECT_EQ(back.palette->colours[200], colours[200]);
        }
        RasterInfo::freePixels(back.pixels);
        delete back.palette;
    }
}

// An IFF chunk: id, big-endian length, data, a pad byte to an even length.
Bytes chunk(const char* id, const Bytes& data) {
    // The length leaves out the pad byte: three data bytes are announced as 3 but take four.
    const auto n = static_cast<uint32_t>(data.size());
    Bytes out = {uint8_t(id[0]),   uint8_t(id[1]),   uint8_t(id[2]),  uint8_t(id[3]),
                 uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out = out + data;
    if (n & 1) out.push_back(0);
    return out;
}

Bytes form(const char* type, const Bytes& chunks) {
    const Bytes inner = Bytes{uint8_t(type[0]), uint8_t(type[1]), uint8_t(type[2]), uint8_t(type[3])} + chunks;
    // Counts the type and the chunks, but not FORM and the length itself.
    const auto n = static_cast<uint32_t>(inner.size());
    return Bytes{'F', 'O', 'R', 'M', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)} + inner;
}

// The 20 bytes of a BMHD, big-endian unlike tgaHeader. Compression 0 means plain rows and 1
// ByteRun1; masking 0 means no mask plane.
Bytes bitmapHeader(uint16_t width, uint16_t height, uint8_t planes, uint8_t masking, uint8_t compression) {
    return {uint8_t(width >> 8),
            uint8_t(width),
            uint8_t(height >> 8),
            uint8_t(height),
            0,
            0,
            0,
            0,
            planes,
            masking,
            compression,
            0,
            0,
            0,
            1,
            1,
            uint8_t(width >> 8),
            uint8_t(width),
            uint8_t(height >> 8),
            uint8_t(height)};
}

TEST(LbmReader, PlanesRunsAndHalfBrite) {
    // 6 planes, 2 pixels wide: pixel 0 has planes 0 and 5 set (index 33), pixel 1 plane 1 (index 2).
    Bytes body;
    const uint8_t planeBits[6] = {0x80, 0x40, 0, 0, 0, 0x80};
    for (uint8_t bits : planeBits) body = body + Bytes{0x01, bits, 0x00};  // a literal of two bytes
    // Six planes can name 64 colours, but in half-brite the map gives 32 and colour n + 32 is half
    // of colour n. Red 200 in colour 1 thus becomes 100 in colour 33; ColourTriple lists red last.
    Bytes cmap(32 * 3);
    cmap[3] = 200;      // colour 1: red 200
    cmap[6 + 1] = 100;  // colour 2: green 100
    const Bytes file = form("ILBM", chunk("BMHD", bitmapHeader(2, 1, 6, 0, 1)) + chunk("CMAP", cmap) +
                                        chunk("CAMG", {0, 0, 0, 0x80}) + chunk("BODY", body));
    Loaded pic(file, graphics::extensionCode("LBM"));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.rows(), (Bytes{33, 2}));
    EXPECT_EQ(pic.raster.palette->colours[33], (ColourTriple{0, 0, 100})) << "half of colour 1";
    EXPECT_EQ(pic.raster.palette->colours[2], (ColourTriple{0, 100, 0}));

    // A ByteRun1 repeat and a no-op code in a chunky row of four.
    const Bytes chunky = form("PBM ", chunk("BMHD", bitmapHeader(4, 1, 8, 0, 1)) + chunk("BODY", {0x80, 0xFD, 5}));
    Loaded pbm(chunky, graphics::extensionCode("IFF"));
    ASSERT_EQ(pbm.result, ErrorCode::Ok);
    EXPECT_EQ(pbm.rows(), (Bytes{5, 5, 5, 5}));
}

TEST(LbmReader, DamagedAndForeignFilesFailCleanly) {
    const Bytes header = chunk("BMHD", bitmapHeader(4, 1, 8, 0, 1));
    struct Case {
        const char* what;
        Bytes file;
        ErrorCode expected;
    };
    // The header promises one row of 4 bytes: 0xFB is -5 and would repeat 5 six times, and 0x03
    // announces four literals where two follow. Nine planes have their full 18 bytes, so the
    // refusal is for their number.
    const Case cases[] = {
        {"a run past the row", form("PBM ", header + chunk("BODY", {0xFB, 5})), ErrorCode::BadFormat},
        {"no BODY", form("PBM ", header), ErrorCode::BadFormat},
        {"no BMHD", form("PBM ", chunk("BODY", {0xFD, 5})), ErrorCode::BadFormat},
        {"hold and modify",
         form("ILBM",
              chunk("BMHD", bitmapHeader(4, 1, 6, 0, 1)) + chunk("CAMG", {0, 0, 8, 0}) + chunk("BODY", Bytes(12, 0))),
         ErrorCode::BadFormat},
        {"nine planes", form("ILBM", chunk("BMHD", bitmapHeader(4, 1, 9, 0, 0)) + chunk("BODY", Bytes(18, 0))),
         ErrorCode::BadFormat},
        {"not a picture form", form("8SVX", header), ErrorCode::BadFormat},
        {"rows cut short", form("PBM ", header + chunk("BODY", {0x03, 1, 2})), ErrorCode::ReadError},
        {"a chunk longer than the file", form("PBM ", Bytes{'B', 'M', 'H', 'D', 0x7F, 0, 0, 0}), ErrorCode::ReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded pic(c.file, graphics::extensionCode("LBM"));
        EXPECT_EQ(pic.result, c.expected);
        EXPECT_EQ(pic.raster.pixels, nullptr);
        EXPECT_EQ(pic.raster.palette, nullptr);
    }
}

TEST(LbmWriter, LbmIsReadOnly) {
    TempDir dir;
    Bytes pixels(4, 1);
    const RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 2, 2);
    EXPECT_EQ(graphics::saveImageFile(dir.file("picture.lbm").c_str(), raster), ErrorCode::BadFileName);
}

}  // namespace
}  // namespace testing_support
