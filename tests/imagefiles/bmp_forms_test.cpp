// The bitmap reader on every header size and depth, from small files built
// inline: OS/2 and Windows headers, packed palette pixels, bit fields, alpha.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low bytes of value, least significant first, and drops the rest: 2953 (0x0B89) in 4
// bytes becomes 89 0B 00 00. Signed sizes pass through a cast to uint32_t, so a height of -2 is
// stored as FE FF FF FF.
void putLe(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Describes one file for bytesOf to lay out; nothing here is checked or adjusted. The defaults
// give a 1 by 1 picture of 8 bits with a 40-byte header, so a test sets only what it is about. It
// must itself pad each row to 4 bytes and put the rows in file order.
struct Bitmap {
    uint32_t infoSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bits = 8;
    uint32_t compression = 0;
    // Red, green, blue, alpha, in that order.
    uint32_t masks[4] = {};  // in the header from 52 bytes on, after a 40-byte one
    int masksAfter = 0;      // how many follow a 40-byte header
    Bytes table;             // as stored
    Bytes gap;               // between the table and the pixels (a colour profile, say)
    Bytes pixels;            // as stored
};

// Builds the information header without its leading size field, then joins the parts in file
// order. The offset to the pixels is computed from the part sizes, so a test that wants a wrong
// one has to patch the result.
Bytes bytesOf(const Bitmap& b) {
    Bytes info;
    // The 12-byte header has 16-bit width and height and ends after the bit count: 4 bytes of size
    // and 8 written here. It has no room for compression or masks, so those fields of b are
    // ignored.
    if (b.infoSize == 12) {
        putLe(info, static_cast<uint32_t>(b.width), 2);
        putLe(info, static_cast<uint32_t>(b.height), 2);
        putLe(info, 1, 2);
        putLe(info, b.bits, 2);
    } else {
        putLe(info, static_cast<uint32_t>(b.width), 4);
        putLe(info, static_cast<uint32_t>(b.height), 4);
        putLe(info, 1, 2);
        putLe(info, b.bits, 2);
        putLe(info, b.compression, 4);
        putLe(info, static_cast<uint32_t>(b.pixels.size()), 4);
        putLe(info, 2953, 4);
        putLe(info, 2953, 4);
        putLe(info, 0, 4);
        putLe(info, 0, 4);
        // The size field and the 36 bytes so far make 40, so the masks land at header offsets 40
        // to 55.
        for (int i = 0; i < 4; ++i) putLe(info, b.masks[i], 4);
        // Version 5's profile fields point nowhere: the reader must not follow them.
        while (info.size() < 124) putLe(info, 0xFFFFFFF0u, 4);
        // Every longer header is built in full and then cut, less the 4 bytes of its size field.
        // At 40 the masks fall away again, and at 16 only width, height, planes and bit count
        // remain.
        info.resize(b.infoSize - 4);
    }
    Bytes after;
    for (int i = 0; i < b.masksAfter; ++i) putLe(after, b.masks[i], 4);
    // The 14 is the file header. With a 40-byte header and 256 four-byte entries the pixels start
    // at 14 + 40 + 1024 = 1078.
    const auto offBits = static_cast<uint32_t>(14 + b.infoSize + after.size() + b.table.size() + b.gap.size());
    Bytes out{'B', 'M'};
    putLe(out, static_cast<uint32_t>(offBits + b.pixels.size()), 4);
    putLe(out, 0, 4);
    putLe(out, offBits, 4);
    putLe(out, b.infoSize, 4);
    // This order must agree with the sum in offBits, or the pixels would not start where the file
    // says.
    const Bytes* parts[] = {&info, &after, &b.table, &b.gap, &b.pixels};
    for (const Bytes* part : parts) {
        out.insert(out.end(), part->begin(), part->end());
    }
    return out;
}

// Decodes a file held in memory and owns the outcome. raster has to stay declared before result:
// members are initialised in that order, and the load that yields result fills raster.
struct Loaded {
    RasterInfo raster;
    ErrorCode result;

    explicit Loaded(const Bytes& file)
        : result(loadImageMemory(file.data(), file.size(), extensionCode("BMP"), raster)) {}
    // Runs after refused files too; MasksThatAreNotOneRunOfBitsAreRefused expects the pixels to be
    // null then.
    ~Loaded() {
        RasterInfo::freePixels(raster.pixels);
        delete raster.palette;
    }
    // A copy would hold the same pointers, and both destructors would free them.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    // Row y counted from the top, cut at the width so that padding bytes stay out of comparisons.
    // Fits only Indexed8 pictures, which hold a byte per pixel.
    Bytes indices(int y) const {
        return Bytes(raster.pixels + y * raster.pitch, raster.pixels + y * raster.pitch + raster.width);
    }
    // Fits only Bgr24 pictures, since it steps 3 bytes per pixel.
    ColourTriple bgr(int x, int y) const {
        const uint8_t* p = raster.pixels + y * raster.pitch + 3 * x;
        return ColourTriple{p[0], p[1], p[2]};
    }
};

// Blue, green, red entries: entry i is (i, 2i, 3i), with a fourth byte unless OS/2 1.x.
Bytes table(int entries, bool fourBytes = true) {
    Bytes t;
    for (int i = 0; i < entries; ++i) {
        // The casts wrap at 256, so entry 255 is (255, 254, 253): 510 - 256 and 765 - 512.
        t.insert(t.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i)});
        // Not zero, so that a reader stepping 3 bytes instead of 4 would take 0xEE for the next
        // entry's blue.
        if (fourBytes) t.push_back(0xEE);
    }
    return t;
}

TEST(BmpForms, EveryHeaderSizeReadsTheSamePicture) {
    for (const uint32_t size : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        SCOPED_TRACE("header of " + std::to_string(size) + " bytes");
        Bitmap b;
        b.infoSize = size;
        b.width = 3;
        b.height = 2;
        // Only the 12-byte header goes with 3-byte palette entries; a wrong entry size would shift
        // every colour checked below.
        b.table = table(256, size != 12);
        b.pixels = {1, 2, 3, 0, 40, 50, 60, 0};  // bottom row first
        const Loaded file(bytesOf(b));
        ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
        EXPECT_EQ(file.raster.format, PixelFormat::Indexed8);
        EXPECT_EQ(file.indices(0), (Bytes{40, 50, 60}));
        EXPECT_EQ(file.indices(1), (Bytes{1, 2, 3}));
        ASSERT_NE(file.raster.palette, nullptr);
        EXPECT_EQ(file.raster.palette->colours[60], (ColourTriple{60, 120, 180}));
        EXPECT_EQ(file.raster.palette->colours[255], (ColourTriple{255, 254, 253}));
    }
}

TEST(BmpForms, OsTwoPixelsRightAfterAShortTable) {
    // bfOffBits at the table: the pixels follow the 3-byte entries the table stores.
    Bitmap b;
    // The true pixel offset is 14 + 12 + 6 = 32, the 6 being two entries of 3 bytes.
    b.infoSize = 12;
    b.bits = 1;
    b.width = 9;
    b.table = table(2, false);
    // 0xA5 is 10100101 and gives the first eight pixels from its top bit down; the top bit of 0x80
    // is the ninth.
    b.pixels = {0xA5, 0x80, 0, 0};
    Bytes file = bytesOf(b);
    // Lowers the stored offset from 32 to 26, where the table starts; its upper bytes are already
    // 0. Pixels read from there would be all 0, because the table begins with zero bytes, so the
    // expected row proves that the table was stepped over.
    file[10] = 14 + 12;
    const Loaded loaded(file);
    ASSERT_EQ(loaded.result, ErrorCode::Ok) << errorMessage(loaded.result);
    EXPECT_EQ(loaded.indices(0), (Bytes{1, 0, 1, 0, 0, 1, 0, 1, 1}));
}

TEST(BmpForms, PackedPixelsWidenToAByteEach) {
    struct Case {
        uint16_t bits;
        int32_t width;
        Bytes stored;  // one row
        Bytes expected;
    };
    // The leftmost pixel sits in the highest bits: 0x1B is 00 01 10 11, hence 0, 1, 2, 3. The 0xFF
    // bytes in the first case are row padding and must not turn up as pixels. Width 33 puts its
    // last pixel alone in a second group of 4 bytes.
    const Case cases[] = {
        {1, 10, {0xB1, 0x40, 0xFF, 0xFF}, {1, 0, 1, 1, 0, 0, 0, 1, 0, 1}},
        {1, 33, {0, 0, 0, 1, 0x80, 0, 0, 0}, Bytes(31, 0)},
        {2, 5, {0x1B, 0xC0, 0, 0}, {0, 1, 2, 3, 3}},
        {4, 3, {0x12, 0xF0, 0, 0}, {1, 2, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, width " + std::to_string(c.width));
        Bitmap b;
        b.bits = c.bits;
        b.width = c.width;
        b.table = table(1 << c.bits);
        b.pixels = c.stored;
        const Loaded file(bytesOf(b));
        ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
        EXPECT_EQ(file.raster.format, PixelFormat::Indexed8);
        Bytes expected = c.expected;
        // The case lists only the 31 zeros. Pixel 31 is the lowest bit of the byte 0x01 and pixel
        // 32 the highest bit of 0x80, so both are 1.
        if (c.width == 33) expected.insert(expected.end(), {1, 1});
        EXPECT_EQ(file.indices(0), expected);
        // Padding the file leaves is defined too.
        for (int x = c.width; x < file.raster.pitch; ++x) EXPECT_LE(file.raster.pixels[x], (1 << c.bits) - 1);
    }
}

// One single-pixel picture and the colour it must decode to. Masks count either inside a header of
// 52 bytes or more, with masksAfter 0, or after a 40-byte header, with masksAfter 3 or 4.
struct FieldCase {
    const char* what;
    uint16_t bits;
    uint32_t compression;
    uint32_t infoSize;
    uint32_t masks[4];
    int masksAfter;
    Bytes pixel;  // one stored pixel, padded to 4 bytes
    PixelFormat format;
    ColourTriple colour;  // blue, green, red; for Rgb555 the word's fields
};

TEST(BmpForms, BitFieldsWidenEachChannelToFullScale) {
    // A channel of n bits widens as value * 255 / (2^n - 1), rounded down. In 2-3-1 the pixel 0x2B
    // is 10 101 1: red 2 * 255 / 3 = 170, green 5 * 255 / 7 = 182, blue 1 * 255 = 255. Masks that
    // spell plain 5-5-5 leave the words unwidened, as Rgb555.
    const FieldCase cases[] = {
        {"5-5-5 plain", 16, 0, 40, {}, 0, {0xFF, 0x7F, 0, 0}, PixelFormat::Rgb555, {31, 31, 31}},
        {"5-5-5 by masks", 16, 3, 40, {0x7C00, 0x3E0, 0x1F, 0}, 3, {0x21, 0x04, 0, 0}, PixelFormat::Rgb555, {1, 1, 1}},
        {"5-6-5 white",
         16,
         3,
         40,
         {0xF800, 0x7E0, 0x1F, 0},
         3,
         {0xFF, 0xFF, 0, 0},
         PixelFormat::Bgr24,
         {255, 255, 255}},
        // 4 * 255 / 31 = 32, 2 * 255 / 63 = 8 (rounded down, as Pillow widens them)
        {"5-6-5 low", 16, 3, 40, {0xF800, 0x7E0, 0x1F, 0}, 3, {0x44, 0x20, 0, 0}, PixelFormat::Bgr24, {32, 8, 32}},
        {"2-3-1", 16, 3, 40, {0x30, 0xE, 0x1, 0}, 3, {0x2B, 0, 0, 0}, PixelFormat::Bgr24, {255, 182, 170}},
        {"32 plain ignores byte 3", 32, 0, 40, {}, 0, {10, 20, 30, 0x80}, PixelFormat::Bgr24, {10, 20, 30}},
        {"32 RGBA order", 32, 3, 56, {0xFF, 0xFF00, 0xFF0000, 0}, 0, {10, 20, 30, 0}, PixelFormat::Bgr24, {30, 20, 10}},
        {"version 5 plain ignores its masks",
         32,
         0,
         124,
         {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
         0,
         {10, 20, 30, 0},
         PixelFormat::Bgr24,
         {10, 20, 30}},
        // 10-bit channels: 1023 is 255, 512 is 512 * 255 / 1023 = 127.
        {"10-10-10",
         32,
         3,
         40,
         {0x3FF00000, 0xFFC00, 0x3FF, 0},
         3,
         {0x00, 0x00, 0xF0, 0x3F},
         PixelFormat::Bgr24,
         {0, 0, 255}},
        {"10-10-10 half",
         32,
         3,
         40,
         {0x3FF00000, 0xFFC00, 0x3FF, 0},
         3,
         {0x00, 0x02, 0, 0},
         PixelFormat::Bgr24,
         {127, 0, 0}},
        // Alpha laid over black: 200 * 128 / 255, rounded.
        {"alpha half",
         32,
         6,
         40,
         {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         4,
         {200, 100, 50, 128},
         PixelFormat::Bgr24,
         {100, 50, 25}},
        // Alpha 8 of 15 is 136; green 5 of 15 is 85, over black 45.
        {"alpha 4-4-4-4",
         16,
         3,
         108,
         {0xF00, 0xF0, 0xF, 0xF000},
         0,
         {0x5F, 0x8F, 0, 0},
         PixelFormat::Bgr24,
         {136, 45, 136}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap b;
        b.bits = c.bits;
        b.compression = c.compression;
        b.infoSize = c.infoSize;
        for (int i = 0; i < 4; ++i) b.masks[i] = c.masks[i];
        b.masksAfter = c.masksAfter;
        b.pixels = c.pixel;
        const Loaded file(bytesOf(b));
        ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
        EXPECT_EQ(file.raster.format, c.format);
        EXPECT_EQ(file.raster.palette, nullptr);
        if (c.format == PixelFormat::Rgb555) {
            // Rgb555 pixels are 16-bit words with the low byte first, red in bits 10 to 14, green
            // in 5 to 9 and blue in 0 to 4. Colour {1, 1, 1} is thus 0x0421.
            const auto word = static_cast<uint16_t>(file.raster.pixels[0] | (file.raster.pixels[1] << 8));
            EXPECT_EQ(word, (c.colour.red << 10) | (c.colour.green << 5) | c.colour.blue);
        } else {
            const ColourTriple got = file.bgr(0, 0);
            // int{} makes the channels print as numbers, not as characters.
            EXPECT_EQ(got, c.colour) << "got " << int{got.blue} << ", " << int{got.green} << ", " << int{got.red};
        }
    }
}

TEST(BmpForms, AlphaZeroEverywhereIsOpaque) {
    // Writers that fill no alpha leave 0 in it; such a picture is not black.
    Bitmap b;
    b.bits = 32;
    b.compression = 3;
    b.infoSize = 124;
    b.width = 2;
    b.masks[0] = 0xFF0000;
    b.masks[1] = 0xFF00;
    b.masks[2] = 0xFF;
    b.masks[3] = 0xFF000000;
    // Two pixels of 4 bytes; the fourth byte of each is its alpha, as masks[3] says.
    b.pixels = {10, 20, 30, 0, 40, 50, 60, 0};
    {
        // The whole picture has alpha 0, so the colours come through unchanged.
        const Loaded file(bytesOf(b));
        ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
        EXPECT_EQ(file.bgr(0, 0), (ColourTriple{10, 20, 30}));
        EXPECT_EQ(file.bgr(1, 0), (ColourTriple{40, 50, 60}));
    }
    // Index 7 is the second pixel's alpha. The first pixel's bytes are the same as before, yet it
    // now turns black, so alpha is judged over the whole picture and not pixel by pixel.
    b.pixels[7] = 255;  // one opaque pixel: the other one's alpha of 0 now counts
    const Loaded file(bytesOf(b));
    ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
    EXPECT_EQ(file.bgr(0, 0), (ColourTriple{0, 0, 0}));
    EXPECT_EQ(file.bgr(1, 0), (ColourTriple{40, 50, 60}));
}

TEST(BmpForms, WidenedRowsKeepRowOrderAndDefinedPadding) {
    // 5-6-5, width 3 (rows of 8 bytes), top-down; the last row lacks its padding.
    Bitmap b;
    b.bits = 16;
    b.compression = 3;
    b.masksAfter = 3;
    b.masks[0] = 0xF800;
    b.masks[1] = 0x7E0;
    b.masks[2] = 0x1F;
    b.width = 3;
    b.height = -2;
    // Three pixels take 6 bytes and 2 of padding. The 9s are the first row's padding, and the
    // second row ends after its 6 bytes, which makes 14 bytes in place of 16; the reader must
    // accept that.
    b.pixels = {0xFF, 0xFF, 0, 0, 0, 0, 9, 9, 0x1F, 0, 0, 0, 0xFF, 0xFF};
    const Loaded file(bytesOf(b));
    ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
    // Three pixels of 3 bytes make 9, rounded up to a multiple of 4.
    EXPECT_EQ(file.raster.pitch, 12);
    EXPECT_EQ(file.bgr(0, 0), (ColourTriple{255, 255, 255}));
    EXPECT_EQ(file.bgr(0, 1), (ColourTriple{255, 0, 0}));
    EXPECT_EQ(file.bgr(2, 1), (ColourTriple{255, 255, 255}));
    for (int y = 0; y < 2; ++y) {
        // Bytes 9 to 11 are the padding of the widened row. They must be 0, neither left unset nor
        // taken from the file's 9s.
        for (int i = 9; i < 12; ++i) EXPECT_EQ(file.raster.pixels[y * 12 + i], 0) << "row " << y;
    }
}

TEST(BmpForms, MasksThatAreNotOneRunOfBitsAreRefused) {
    struct Case {
        const char* what;
        uint16_t bits;
        uint32_t masks[3];
    };
    // 0xF400 lacks bit 11 between bits 12 and 10, 0x1F0000 lies wholly above a 16-bit pixel, and
    // 0x81 has only bits 7 and 0.
    const Case cases[] = {
        {"gap in red", 16, {0xF400, 0x7E0, 0x1F}},
        {"past 16 bits", 16, {0x1F0000, 0x7E0, 0x1F}},
        {"gap in blue", 32, {0xFF0000, 0xFF00, 0x81}},
    };
    for (const Case& c : cases) {
        Bitmap b;
        b.bits = c.bits;
        b.compression = 3;
        b.masksAfter = 3;
        for (int i = 0; i < 3; ++i) b.masks[i] = c.masks[i];
        // Four bytes are a complete padded row at 16 and at 32 bits, so a refusal can't come from
        // missing pixels.
        b.pixels.assign(4, 0);
        const Loaded file(bytesOf(b));
        EXPECT_EQ(file.result, ErrorCode::BadFormat) << c.what;
        EXPECT_EQ(file.raster.pixels, nullptr) << c.what;
    }
}

TEST(BmpForms, ColourProfileBetweenTableAndPixelsIsSkipped) {
    Bitmap b;
    b.infoSize = 124;
    b.bits = 24;
    // The stored offset becomes 14 + 124 + 100 = 238. A reader that took the pixels straight after
    // the header would return 0x5A in every channel.
    b.gap.assign(100, 0x5A);
    b.pixels = {1, 2, 3, 0};
    const Loaded file(bytesOf(b));
    ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
    EXPECT_EQ(file.bgr(0, 0), (ColourTriple{1, 2, 3}));
}

}  // namespace
}  // namespace graphics

namespace graphics {
namespace {

// Long rows take the reader's fast loops and their last pixels the plain one:
// every pixel must come out as a pixel of its own would.
TEST(BmpForms, LongThirtyTwoBitRowsEqualTheirPixelsOneByOne) {
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
        // 53 is 3 * 16 + 5, so steps of 16 pixels leave 5 over, and the clear pixel at column 50
        // is one of those.
        constexpr int width = 53;
        constexpr int height = 3;
        Bitmap b;
        b.bits = 32;
        b.width = width;
        // Negative height stores the rows top-down, so that pixel i of the data is column i %
        // width of row i / width in the picture.
        b.height = -height;
        // Without this the header stays plain 32-bit, and the fourth byte must be ignored even
        // where it is 100.
        if (alpha) {
            b.infoSize = 124;
            b.compression = 3;
            b.masks[0] = 0xFF0000;
            b.masks[1] = 0xFF00;
            b.masks[2] = 0xFF;
            b.masks[3] = 0xFF000000;
        }
        for (int i = 0; i < width * height; ++i) {
            // Row 1 is opaque; rows 0 and 2 have a clear pixel in their second and last 16 pixels.
            const bool clear = (i / width) != 1 && (i % width == 20 || i % width == 50);
            // The three channels grow at different rates, so swapped channels or a pixel shifted
            // sideways would show.
            b.pixels.insert(b.pixels.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(3 * i),
                                             static_cast<uint8_t>(7 * i), static_cast<uint8_t>(clear ? 100 : 255)});
        }
        const Loaded file(bytesOf(b));
        ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
        for (int i = 0; i < width * height; ++i) {
            const uint8_t* p = &b.pixels[4 * static_cast<size_t>(i)];
            // With 255 the formula below returns the stored byte unchanged, so one expression
            // serves both runs.
            const unsigned a = alpha ? p[3] : 255;
            // Adding 127 rounds to nearest. Pixel 20 has green 60 and alpha 100: (6000 + 127) /
            // 255 = 24, where plain division would give 23.
            const ColourTriple expected{static_cast<uint8_t>((p[0] * a + 127) / 255),
                                        static_cast<uint8_t>((p[1] * a + 127) / 255),
                                        static_cast<uint8_t>((p[2] * a + 127) / 255)};
            ASSERT_EQ(file.bgr(i % width, i / width), expected) << "pixel " << i % width << ", row " << i / width;
        }
    }
}

}  // namespace
}  // namespace graphics

namespace graphics {
namespace {

// Run-length data longer than the reader's window: units that straddle each
// refill of a file must decode as they do from memory, where all is held.
TEST(BmpForms, RunLengthDataAcrossTheReadersWindowDecodesAsInMemory) {
    for (const bool fourBit : {false, true}) {
        SCOPED_TRACE(fourBit ? "RLE4" : "RLE8");
        Bitmap b;
        b.width = 250;
        b.height = 300;
        b.bits = fourBit ? 4 : 8;
        b.compression = fourBit ? 2 : 1;
        b.table = table(fourBit ? 16 : 256);
        Bytes expected;  // rows bottom-up, as stored
        for (int y = 0; y < b.height; ++y) {
            int x = 0;
            // Between 3 and 122, and different from row to row.
            int length = 3 + (y * 37) % 120;  // literal lengths that move each unit's place in the window
            while (x < b.width) {
                const int literal = std::min(length, b.width - x);
                // A zero byte followed by a count of 3 or more starts a literal. Counts 0, 1 and 2
                // in that place mean end of row, end of picture and a jump, so a remainder of one
                // or two pixels goes out as a repeated run instead.
                if (literal >= 3) {
                    b.pixels.insert(b.pixels.end(), {0, static_cast<uint8_t>(literal)});
                    // Two pixels share a byte in RLE4, and an odd count leaves half of the last
                    // byte unused: 5 pixels take 3 bytes.
                    const int bytes = fourBit ? (literal + 1) / 2 : literal;
                    for (int i = 0; i < bytes; ++i) {
                        // The left pixel goes into the high four bits.
                        const auto v = static_cast<uint8_t>(fourBit ? ((x + 2 * i) % 16) << 4 | ((x + 2 * i + 1) % 16)
                                                                    : (x + i + y) % 256);
                        b.pixels.push_back(v);
                    }
                    // Literals are padded to an even number of bytes. Without the pad the decoder
                    // would read the next unit one byte off.
                    if (bytes % 2 != 0) b.pixels.push_back(0);
                    for (int i = 0; i < literal; ++i) {
                        expected.push_back(static_cast<uint8_t>(fourBit ? (x + i) % 16 : (x + i + y) % 256));
                    }
                } else {
                    // In RLE4 the two halves of the byte alternate along a run, so 0x77 gives
                    // index 7 for each pixel, the same as the plain 7 of RLE8.
                    b.pixels.insert(b.pixels.end(),
                                    {static_cast<uint8_t>(literal), fourBit ? uint8_t{0x77} : uint8_t{7}});
                    for (int i = 0; i < literal; ++i) expected.push_back(7);
                }
                x += literal;
                // Later lengths run from 17 to 216, which always fits the one-byte count.
                length = length % 200 + 17;
            }
            // End-of-row mark; the end of the picture, 0 and 1, follows after the last row.
            b.pixels.insert(b.pixels.end(), {0, 0});
        }
        b.pixels.insert(b.pixels.end(), {0, 1});
        const Bytes bytes = bytesOf(b);
        // The smaller RLE4 file still holds 75,000 pixels at no more than two per byte, so at
        // least 37,500 bytes against the 32,768 asked for.
        ASSERT_GT(bytes.size(), 2u * 16384) << "the data must pass the window more than once";

        testing_support::TempDir dir;
        const std::string path = dir.write("long.rle", bytes);
        RasterInfo fromFile;
        ASSERT_EQ(loadImageFile(path.c_str(), fromFile), ErrorCode::Ok);
        const Loaded fromMemory(bytes);
        ASSERT_EQ(fromMemory.result, ErrorCode::Ok);
        for (int y = 0; y < b.height; ++y) {
            const uint8_t* fileRow = fromFile.pixels + y * fromFile.pitch;
            // expected runs bottom-up while the decoded rows run top-down: row 0 is the last of
            // the 300 stored, starting at 299 * 250 = 74,750.
            const Bytes want(expected.begin() + (b.height - 1 - y) * b.width,
                             expected.begin() + (b.height - y) * b.width);
            ASSERT_EQ(Bytes(fileRow, fileRow + b.width), want) << "row " << y << " from the file";
            ASSERT_EQ(fromMemory.indices(y), want) << "row " << y << " from memory";
        }
        // fromFile is a bare RasterInfo with no Loaded around it, so its pixels and palette are
        // released by hand on each pass.
        RasterInfo::freePixels(fromFile.pixels);
        delete fromFile.palette;
    }
}

}  // namespace
}  // namespace graphics

namespace graphics {
namespace {

// Rows longer than the reader's window go through scratch memory when read
// from a file; they must come out as from memory, where they are read in place.
TEST(BmpForms, WidenedRowsLongerThanTheWindowReadAsInMemory) {
    for (const uint16_t bits : {uint16_t{16}, uint16_t{32}}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        Bitmap b;
        b.bits = bits;
        // Rows take 18,000 bytes at 16 bits and 36,000 at 32, both above the 16,384 that the
        // run-length test takes as the window. Both are multiples of 4, so the data needs no row
        // padding.
        b.width = 9000;
        b.height = 3;
        b.compression = 3;
        b.masksAfter = 3;
        b.masks[0] = bits == 16 ? 0xF800 : 0xFF0000;
        b.masks[1] = bits == 16 ? 0x7E0 : 0xFF00;
        b.masks[2] = bits == 16 ? 0x1F : 0xFF;
        // i * 13 alone would repeat every 256 bytes; adding i / 7 stretches that to 1,792, which
        // does not divide 16,384, so a row assembled from the wrong window would differ.
        for (int i = 0; i < b.width * b.height * bits / 8; ++i)
            b.pixels.push_back(static_cast<uint8_t>(i * 13 + i / 7));
        const Bytes bytes = bytesOf(b);
        testing_support::TempDir dir;
        const std::string path = dir.write("wide.bmp", bytes);
        RasterInfo fromFile;
        ASSERT_EQ(loadImageFile(path.c_str(), fromFile), ErrorCode::Ok);
        const Loaded fromMemory(bytes);
        ASSERT_EQ(fromMemory.result, ErrorCode::Ok);
        // Compares the whole buffers and not just single pixels, so a difference in any row is
        // caught.
        EXPECT_EQ(Bytes(fromFile.pixels, fromFile.pixels + fromFile.size),
                  Bytes(fromMemory.raster.pixels, fromMemory.raster.pixels + fromMemory.raster.size));
        // Only pixels to free: pictures of 16 and 32 bits carry no palette.
        RasterInfo::freePixels(fromFile.pixels);
    }
}

}  // namespace
}  // namespace graphics
