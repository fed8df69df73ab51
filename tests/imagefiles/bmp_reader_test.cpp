// The bitmap reader on small files built inline: layouts and pitches, row order,
// colour tables, run-length codes, and hostile headers and data.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/largest_picture.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// Entry i is blue i, green i + 1, red i + 2, with a fourth byte of 0xEE.
Bytes rampTable(int entries) {
    // The casts wrap at 256, so entry 255 of a full table is blue 255, green 0, red 1. Tests that
    // build the expected triple must use the same casts.
    Bytes table;
    for (int i = 0; i < entries; ++i) {
        table.insert(table.end(),
                     {static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2), 0xEE});
    }
    return table;
}

// Fields of a bitmap still to be written, by default 4 x 1 at 8 bits, uncompressed, with a full
// table and no pixels. Nothing checks that the fields agree with each other, which lets a test
// store a contradiction by changing one of them.
struct BmpFile {
    int32_t width = 4;
    int32_t height = 1;
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    Bytes colourTable = rampTable(256);  // four bytes an entry, as stored
    Bytes data;                          // the pixel data as stored
    uint32_t infoSize = 40;
    uint16_t planes = 1;
    // Wider than the stored 32-bit field, so -1 stays distinct from every offset a case may want
    // to store, 0x80000000 included.
    int64_t offBits = -1;  // -1: right after the colour table
};

// Lowest byte first: 2953 is 0x0B89, so four bytes of it come out as 89 0B 00 00. Bits above the
// requested width are dropped.
void putLe(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes the 14-byte file header, 40 bytes of info header, the colour table and the data. A
// different infoSize changes only the number stored in its field, not the 40 bytes that follow
// from it.
Bytes bytesOf(const BmpFile& f) {
    // 54 is the two headers, 14 + 40. With the default table of 256 entries the pixels start at 54
    // + 1024 = 1078.
    const uint32_t offBits =
        f.offBits >= 0 ? static_cast<uint32_t>(f.offBits) : static_cast<uint32_t>(54 + f.colourTable.size());
    Bytes out{'B', 'M'};
    // Follows the stored offset, so it differs from the true length once a test sets offBits
    // itself.
    putLe(out, static_cast<uint32_t>(offBits + f.data.size()), 4);
    putLe(out, 0, 4);
    putLe(out, offBits, 4);
    putLe(out, f.infoSize, 4);
    // Negative sizes are stored in two's complement: a height of -10 becomes 0xFFFFFFF6.
    putLe(out, static_cast<uint32_t>(f.width), 4);
    putLe(out, static_cast<uint32_t>(f.height), 4);
    putLe(out, f.planes, 2);
    putLe(out, f.bits, 2);
    putLe(out, f.compression, 4);
    putLe(out, static_cast<uint32_t>(f.data.size()), 4);
    putLe(out, 2953, 4);
    putLe(out, 2953, 4);
    putLe(out, f.coloursUsed, 4);
    putLe(out, 0, 4);
    out.insert(out.end(), f.colourTable.begin(), f.colourTable.end());
    out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

// Writes the bytes to a file in its own temporary directory, loads that file and owns the picture
// until it goes out of scope. It can't be copied, since two copies would both release the same
// picture.
class Loaded {
public:
    // The load happens in the body because dir_ is declared last: raster and result are
    // initialised before the directory exists.
    explicit Loaded(const Bytes& file, const char* name = "picture.bmp") {
        result = loadImageFile(dir_.write(name, file).c_str(), raster);
    }
    // Runs after failed loads too, where raster holds null pixels and a null palette.
    ~Loaded() { releasePicture(raster); }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    // Row y from the top, pitch bytes, padding included.
    Bytes row(int y) const {
        // Valid only after a successful load and for y below the height; a failed load leaves
        // pixels null.
        const uint8_t* p = raster.pixels + y * raster.pitch;
        return Bytes(p, p + raster.pitch);
    }

    RasterInfo raster;
    ErrorCode result;

private:
    testing_support::TempDir dir_;
};

// Gives both the number and the text of a code, for failure messages.
std::string show(ErrorCode code) { return std::to_string(static_cast<int>(code)) + " " + errorMessage(code); }

// ---------------------------------------------------------------- widest rows

TEST(BmpReader, RowsTooWideForAPitchWithTheirPaddingComeWithoutIt) {
    // Stored rows of 16384 (4 bits) and 32768 bytes (8 bits) pass the 32767
    // bytes a pitch holds: the raster gets the pixels alone. The last stored
    // row, the top one, lacks its padding.
    for (const uint16_t bits : {uint16_t{4}, uint16_t{8}}) {
        SCOPED_TRACE(bits);
        // At 4 bits, 32767 pixels take 16384 stored bytes but 32767 in the raster, one byte each;
        // rounded up to a multiple of four that would be 32768. At 8 bits, 32765 rounds up to
        // 32768 as well.
        const int32_t width = bits == 4 ? 32767 : 32765;
        const size_t stored = bits == 4 ? 16384 : 32768;
        const size_t needed = bits == 4 ? 16384 : 32765;
        BmpFile f;
        f.width = width;
        f.height = 2;
        f.bits = bits;
        f.colourTable = rampTable(1 << bits);
        Bytes bottom(stored), top(needed);
        // The two 8-bit patterns repeat after 251 and 241 bytes, so from column 241 on the rows
        // differ: there the bottom holds 241 and the top 0. Neither period divides the row length,
        // so a row read from a wrong offset shows up.
        for (size_t i = 0; i < stored; ++i) bottom[i] = static_cast<uint8_t>(bits == 4 ? 0x12 : i % 251);
        for (size_t i = 0; i < needed; ++i) top[i] = static_cast<uint8_t>(bits == 4 ? 0x34 : i % 241);
        f.data = bottom;
        // At 8 bits the file thus ends three bytes before the full second row of 32768 would.
        f.data.insert(f.data.end(), top.begin(), top.end());
        const Loaded loaded(bytesOf(f));
        ASSERT_EQ(loaded.result, ErrorCode::Ok) << show(loaded.result);
        ASSERT_EQ(loaded.raster.width, width);
        // The pixel checks below rely on this: with no padding, the second row starts at
        // pixels[width].
        ASSERT_EQ(loaded.raster.pitch, width);
        for (int32_t x = 0; x < width; ++x) {
            // The high nibble is the left pixel, so 0x34 gives 3 in even columns and 4 in odd
            // ones. The odd width ends on a high nibble.
            const uint8_t wantTop = bits == 4 ? (x % 2 == 0 ? 3 : 4) : static_cast<uint8_t>(x % 241);
            const uint8_t wantBottom = bits == 4 ? (x % 2 == 0 ? 1 : 2) : static_cast<uint8_t>(x % 251);
            ASSERT_EQ(loaded.raster.pixels[x], wantTop) << "top row, column " << x;
            ASSERT_EQ(loaded.raster.pixels[width + x], wantBottom) << "bottom row, column " << x;
        }
    }
}

// ---------------------------------------------------------------- layouts

struct LayoutCase {
    // One bit depth with the raster it must produce. The pitch belongs to the raster and storedRow
    // to the file; they part at 4 bits, where pixels are widened to a byte each.
    uint16_t bits;
    PixelFormat format;
    int16_t pitch;
    int storedRow;  // bytes per stored row for width 5
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output instead of dumping the raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.bits << " bits"; }

class BmpLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayout, WidthFiveGetsTheTablesFormatAndPitch) {
    const LayoutCase c = GetParam();
    BmpFile f;
    f.width = 5;
    f.height = 2;
    f.bits = c.bits;
    // Above 8 bits the table is empty and the pixels follow the headers directly.
    f.colourTable = rampTable(c.bits <= 8 ? 1 << c.bits : 0);
    // The longest case has 32 bytes, so the values count up from 0 without repeating and no 16-bit
    // word has bit 15 set, which the reader would clear.
    for (int i = 0; i < 2 * c.storedRow; ++i) f.data.push_back(static_cast<uint8_t>(i & 0x7F));
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.raster.format, c.format);
    EXPECT_EQ(file.raster.width, 5);
    EXPECT_EQ(file.raster.height, 2);
    EXPECT_EQ(file.raster.pitch, c.pitch);
    EXPECT_EQ(file.raster.size, 2 * c.pitch);
    EXPECT_EQ(file.raster.transparent, 0);
    EXPECT_EQ(file.raster.palette != nullptr, c.bits <= 8);
    // Bottom-up: the first stored row is the raster's last.
    const Bytes bottom = file.row(1);
    // Five pixels need three bytes, stored as four. All eight nibbles are expanded, so columns 5
    // to 7 hold 2, 0 and 3 from beyond the picture's width.
    if (c.bits == 4) {
        const Bytes expected{0, 0, 0, 1, 0, 2, 0, 3};  // bytes 00 01 02 03, high nibble first
        EXPECT_EQ(bottom, expected);
    } else {
        // Runs over the whole pitch, so the stored padding bytes must arrive unchanged too.
        for (int i = 0; i < c.pitch; ++i) EXPECT_EQ(bottom[i], i) << "byte " << i;
    }
}

// Width 5 takes 15, 10, 5 and 3 bytes at 24, 16, 8 and 4 bits, each rounded up to a multiple of
// four in the file. The 4-bit raster row rounds its five widened bytes up to 8.
INSTANTIATE_TEST_SUITE_P(Bmp, BmpLayout,
                         testing::Values(LayoutCase{24, PixelFormat::Bgr24, 16, 16},
                                         LayoutCase{16, PixelFormat::Rgb555, 12, 12},
                                         LayoutCase{8, PixelFormat::Indexed8, 8, 8},
                                         LayoutCase{4, PixelFormat::Indexed8, 8, 4}));

TEST(BmpReader, RowOrderFollowsTheSignOfTheHeight) {
    for (const int32_t height : {10, -10}) {
        BmpFile f;
        f.height = height;
        // Each stored row is filled with its own number, so a raster row tells which stored row it
        // came from.
        for (int row = 0; row < 10; ++row) f.data.insert(f.data.end(), 4, static_cast<uint8_t>(row));
        const Loaded file(bytesOf(f));
        ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
        ASSERT_EQ(file.raster.height, 10);
        for (int y = 0; y < 10; ++y) {
            // With height 10, raster row 0 is stored row 9; with -10 it is stored row 0. The
            // raster's height is positive either way.
            const int storedRow = height > 0 ? 9 - y : y;
            EXPECT_EQ(file.row(y), Bytes(4, static_cast<uint8_t>(storedRow))) << "height " << height << ", y " << y;
        }
    }
}

TEST(BmpReader, SixteenBitWordsLoseBitFifteen) {
    BmpFile f;
    f.width = 2;
    f.bits = 16;
    // Two little-endian words: 0xFFFF must become 0x7FFF, while 0x041F has bit 15 clear and must
    // stay as it is.
    f.data = {0xFF, 0xFF, 0x1F, 0x04};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.row(0), (Bytes{0xFF, 0x7F, 0x1F, 0x04}));
}

// ---------------------------------------------------------------- colour tables

TEST(BmpReader, EightBitTableHas256EntriesWhateverColoursUsedSays) {
    BmpFile f;
    // Contradicts the 256 entries that are stored. If the reader believed it, entries 16, 200 and
    // 255 below would be wrong.
    f.coloursUsed = 16;
    f.colourTable = rampTable(256);
    f.data = {0, 17, 255, 0};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    ASSERT_NE(file.raster.palette, nullptr);
    for (const int i : {0, 15, 16, 200, 255}) {
        const ColourTriple expected{static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2)};
        EXPECT_EQ(file.raster.palette->colours[i], expected) << "entry " << i;
        // The palette keeps each colour in a second, 15-bit form that must agree with the first.
        EXPECT_EQ(file.raster.palette->colours555[i], toRgb555(expected)) << "entry " << i;
    }
}

TEST(BmpReader, FourBitTableHas16EntriesAndTheRestIsBlack) {
    BmpFile f;
    f.bits = 4;
    f.width = 8;
    f.colourTable = rampTable(16);
    // These bytes directly follow the 16th entry, so a reader taking more than 16 entries would
    // turn them into a non-black entry 16.
    f.data = {0x01, 0x23, 0x45, 0x67};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.raster.palette->colours[15], (ColourTriple{15, 16, 17}));
    for (int i = 16; i < 256; ++i) EXPECT_EQ(file.raster.palette->colours[i], ColourTriple{}) << "entry " << i;
}

TEST(BmpReader, EntriesPastTheEndOfTheFileAreBlack) {
    // Two stored colours and four pixels: the file ends long before entry 255.
    BmpFile f;
    f.coloursUsed = 2;
    f.colourTable = rampTable(2);
    f.data = {1, 1, 0, 0};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.raster.palette->colours[1], (ColourTriple{1, 2, 3}));
    // Entries 2 and 3 are made of the four pixel bytes; beyond them the file has nothing.
    EXPECT_EQ(file.raster.palette->colours[2], (ColourTriple{1, 1, 0}));
    // An entry takes four bytes, so entry 2 uses up 1, 1, 0, 0 and the file ends exactly where
    // entry 3 would start.
    EXPECT_EQ(file.raster.palette->colours[3], ColourTriple{});
    EXPECT_EQ(file.raster.palette->colours[255], ColourTriple{});
}

TEST(BmpReader, PixelOffsetAtTheColourTableMeansAfterItsStoredEntries) {
    BmpFile f;
    f.coloursUsed = 2;
    f.colourTable = rampTable(2);
    f.data = {1, 0, 1, 0};
    // The pixels really start at 54 + 2 * 4 = 62. Taken literally, 54 would give the table's first
    // bytes, 0, 1, 2 and 0xEE, as the row.
    f.offBits = 54;
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.row(0), (Bytes{1, 0, 1, 0}));
}

// ---------------------------------------------------------------- run-length data

struct RleCase {
    // Serves as the printed parameter and as the generated test's name, so it must be unique and
    // made of letters and digits.
    const char* name;
    uint16_t bits;
    int32_t width;
    int32_t height;
    Bytes data;
    ErrorCode result;
    std::vector<Bytes> rows;  // top row first, pitch bytes each; checked only on Ok
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

class BmpRle : public testing::TestWithParam<RleCase> {};

TEST_P(BmpRle, DecodesAsTheCodesSay) {
    const RleCase& c = GetParam();
    BmpFile f;
    f.bits = c.bits;
    f.width = c.width;
    f.height = c.height;
    // Compression 1 is run-length coding for 8-bit pixels and 2 the one for 4-bit pixels.
    f.compression = c.bits == 8 ? 1 : 2;
    f.colourTable = rampTable(1 << c.bits);
    f.data = c.data;
    const Loaded file(bytesOf(f), "picture.rle");
    ASSERT_EQ(file.result, c.result) << "expected " << show(c.result) << ", got " << show(file.result);
    if (c.result != ErrorCode::Ok) return;
    // Must hold before the loop, which would otherwise read rows the raster doesn't have.
    ASSERT_EQ(static_cast<size_t>(file.raster.height), c.rows.size());
    for (size_t y = 0; y < c.rows.size(); ++y) EXPECT_EQ(file.row(static_cast<int>(y)), c.rows[y]) << "row " << y;
}

// Short names for the case tables here and in hostileCases().
const ErrorCode Ok = ErrorCode::Ok;
const ErrorCode BadFormat = ErrorCode::BadFormat;
const ErrorCode ReadError = ErrorCode::ReadError;
const ErrorCode LimitExceeded = ErrorCode::LimitExceeded;

// A pair with a non-zero first byte is a run: count, value. After a 0, 0 ends the row, 1 ends the
// picture, 2 is a delta with columns and rows to move, and 3 or more is a literal of that many
// pixels, padded to an even number of bytes. In DeltaMovesRightAndUp, 1,5 stores column 0, 0,2,1,1
// moves from column 1 to column 2 one row up, and 1,6 stores there. A delta past the last row ends
// decoding whatever its column, so 200 columns is accepted there while 5 columns within the row is
// not.
INSTANTIATE_TEST_SUITE_P(
    Bmp, BmpRle,
    testing::Values(
        // The rest of the picture is never reached and stays 0.
        RleCase{"EarlyEndLeavesZeros", 8, 4, 2, {3, 7, 0, 0, 0, 1}, Ok, {{0, 0, 0, 0}, {7, 7, 7, 0}}},
        RleCase{"RunFillsTheRow", 8, 4, 1, {4, 7, 0, 1}, Ok, {{7, 7, 7, 7}}},
        RleCase{"RunPastThePitch", 8, 4, 1, {5, 7, 0, 1}, BadFormat, {}},
        // Width 3 has pitch 4: a run may reach the padding column, not beyond.
        RleCase{"RunIntoThePadding", 8, 3, 1, {4, 7, 0, 1}, Ok, {{7, 7, 7, 7}}},
        RleCase{"RunsAddUpPastThePitch", 8, 4, 1, {2, 1, 3, 2, 0, 1}, BadFormat, {}},
        RleCase{"LiteralWithPadding", 8, 4, 1, {0, 3, 9, 8, 7, 0, 1, 6, 0, 1}, Ok, {{9, 8, 7, 6}}},
        RleCase{"LiteralWithoutPadding", 8, 4, 1, {0, 4, 9, 8, 7, 6, 0, 1}, Ok, {{9, 8, 7, 6}}},
        RleCase{"LiteralPastThePitch", 8, 4, 1, {1, 5, 0, 4, 9, 8, 7, 6, 0, 1}, BadFormat, {}},
        RleCase{"EndOfRowMovesUp", 8, 4, 2, {2, 1, 0, 0, 2, 2, 0, 1}, Ok, {{2, 2, 0, 0}, {1, 1, 0, 0}}},
        // An end of row on the last row ends the picture; what follows is never read.
        RleCase{"EndOfLastRowEnds", 8, 4, 1, {4, 1, 0, 0, 9, 9, 9}, Ok, {{1, 1, 1, 1}}},
        RleCase{"DeltaMovesRightAndUp", 8, 4, 2, {1, 5, 0, 2, 1, 1, 1, 6, 0, 1}, Ok, {{0, 0, 6, 0}, {5, 0, 0, 0}}},
        RleCase{"DeltaToTheRowEnd", 8, 4, 1, {0, 2, 4, 0, 0, 1}, Ok, {{0, 0, 0, 0}}},
        RleCase{"DeltaPastThePitch", 8, 4, 1, {0, 2, 5, 0, 0, 1}, BadFormat, {}},
        // Past the last row nothing can be stored, so decoding ends there.
        RleCase{"DeltaPastTheLastRow", 8, 4, 2, {1, 3, 0, 2, 0, 2, 4, 4, 4, 4}, Ok, {{0, 0, 0, 0}, {3, 0, 0, 0}}},
        RleCase{"DeltaPastTheLastRowFarRight", 8, 4, 1, {0, 2, 200, 1}, Ok, {{0, 0, 0, 0}}},
        RleCase{"DataEndsWithoutEndCode", 8, 4, 2, {2, 1, 0, 0}, ReadError, {}},
        RleCase{"DataEndsInsideLiteral", 8, 8, 1, {0, 5, 1, 2}, ReadError, {}},
        RleCase{"DataEndsInsideDelta", 8, 8, 1, {0, 2, 1}, ReadError, {}},
        RleCase{"Rle4RunAlternatesNibbles", 4, 5, 1, {5, 0x12, 0, 1}, Ok, {{1, 2, 1, 2, 1, 0, 0, 0}}},
        RleCase{"Rle4LiteralOfThree", 4, 4, 1, {0, 3, 0x12, 0x30, 0, 1}, Ok, {{1, 2, 3, 0, 0, 0, 0, 0}}},
        RleCase{"Rle4LiteralOfFiveSkipsItsPad",
                4,
                8,
                1,
                {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x77, 0, 1},
                Ok,
                {{1, 2, 3, 4, 5, 7, 7, 0}}},
        // Width 5 has pitch 8 for 4 bits: runs may fill all eight.
        RleCase{"Rle4RunToThePitch", 4, 5, 1, {8, 0xAB, 0, 1}, Ok, {{10, 11, 10, 11, 10, 11, 10, 11}}},
        RleCase{"Rle4RunPastThePitch", 4, 5, 1, {9, 0xAB, 0, 1}, BadFormat, {}},
        RleCase{"Rle4LiteralPastThePitch", 4, 5, 1, {0, 9, 0x11, 0x11, 0x11, 0x11, 0x10, 0, 0, 1}, BadFormat, {}}),
    [](const testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });

TEST(BmpReader, TopDownRunLengthDataStartsAtTheTopRow) {
    BmpFile f;
    f.height = -2;
    f.compression = 1;
    f.colourTable = rampTable(256);
    // The end-of-row code moves one row down here: the run of 1s must land in row 0 and the run of
    // 2s in row 1.
    f.data = {2, 1, 0, 0, 3, 2, 0, 1};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.row(0), (Bytes{1, 1, 0, 0}));
    EXPECT_EQ(file.row(1), (Bytes{2, 2, 2, 0}));
}

// ---------------------------------------------------------------- hostile files

struct HostileCase {
    const char* name;
    Bytes file;
    ErrorCode result;
};

// Supplies 16 bytes if there are none, more than the default 4 x 1 picture needs, so an unedited
// file loads and a failure comes from the edit.
BmpFile withPixels(BmpFile f) {
    if (f.data.empty()) f.data.assign(16, 0);
    return f;
}

// Works on its own copy, so the shared base stays unchanged between cases. A plain function
// pointer is enough because the lambdas capture nothing.
Bytes edited(BmpFile f, void (*edit)(BmpFile&)) {
    edit(f);
    return bytesOf(f);
}

// Also lengthens, adding zero bytes, when length exceeds the size: BitFieldsMasksCut goes from 54
// bytes to 56 this way.
Bytes truncated(Bytes bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

// Starts from one good file and damages it a little per case. Values the reader must refuse give
// BadFormat, files that end too soon ReadError, and pictures over the largest size LimitExceeded.
std::vector<HostileCase> hostileCases() {
    const BmpFile base = withPixels(BmpFile{});
    const Bytes good = bytesOf(base);
    Bytes pcx = good;
    // Only the two signature bytes change, so nothing else in the file can cause the refusal.
    pcx[0] = 10;
    pcx[1] = 5;
    return {
        {"NotBM", pcx, BadFormat},
        {"OneByte", truncated(good, 1), ReadError},
        {"HeaderCut", truncated(good, 30), ReadError},
        {"HeaderOfNoKnownSize", edited(base, [](BmpFile& f) { f.infoSize = 66; }), BadFormat},
        {"HeaderSizeHuge", edited(base, [](BmpFile& f) { f.infoSize = 0xFFFFFFF0; }), BadFormat},
        {"HeaderPastTheEnd", truncated(edited(base, [](BmpFile& f) { f.infoSize = 124; }), 100), ReadError},
        {"TwoPlanes", edited(base, [](BmpFile& f) { f.planes = 2; }), BadFormat},
        {"ThreeBits", edited(base, [](BmpFile& f) { f.bits = 3; }), BadFormat},
        {"ZeroBits", edited(base, [](BmpFile& f) { f.bits = 0; }), BadFormat},
        {"RunLengthAtOneBit",
         edited(base,
                [](BmpFile& f) {
                    f.bits = 1;
                    f.compression = 1;
                }),
         BadFormat},
        {"BitFieldsAt8Bits", edited(base, [](BmpFile& f) { f.compression = 3; }), BadFormat},
        {"PngAt8Bits", edited(base, [](BmpFile& f) { f.compression = 5; }), BadFormat},
        {"CmykCompression",
         edited(base,
                [](BmpFile& f) {
                    f.bits = 32;
                    f.compression = 11;
                }),
         BadFormat},
        // OS/2 2.x gives codes 3 and 4 to Huffman and 24-bit run-length coding.
        {"OsTwoHuffman",
         edited(base,
                [](BmpFile& f) {
                    // This size selects the OS/2 meaning of the codes; after a 40-byte header,
                    // code 3 announces bit masks instead.
                    f.infoSize = 64;
                    f.bits = 1;
                    f.compression = 3;
                }),
         BadFormat},
        {"HugeBitCount", edited(base, [](BmpFile& f) { f.bits = 0xFFFF; }), BadFormat},
        {"WidthZero", edited(base, [](BmpFile& f) { f.width = 0; }), BadFormat},
        {"WidthNegative", edited(base, [](BmpFile& f) { f.width = -4; }), BadFormat},
        {"Width32768", edited(base, [](BmpFile& f) { f.width = 32768; }), BadFormat},
        {"WidthHuge", edited(base, [](BmpFile& f) { f.width = INT32_MAX; }), BadFormat},
        {"HeightZero", edited(base, [](BmpFile& f) { f.height = 0; }), BadFormat},
        {"Height32768", edited(base, [](BmpFile& f) { f.height = 32768; }), BadFormat},
        {"HeightMinus32768", edited(base, [](BmpFile& f) { f.height = -32768; }), BadFormat},
        {"HeightMinimum", edited(base, [](BmpFile& f) { f.height = INT32_MIN; }), BadFormat},
        // Every value where a 16-bit field wraps: to negative, to -1 and to 0.
        {"Width65535", edited(base, [](BmpFile& f) { f.width = 65535; }), BadFormat},
        {"Width65536", edited(base, [](BmpFile& f) { f.width = 65536; }), BadFormat},
        {"Height65535", edited(base, [](BmpFile& f) { f.height = 65535; }), BadFormat},
        {"Height65536", edited(base, [](BmpFile& f) { f.height = 65536; }), BadFormat},
        {"HeightMinus65535", edited(base, [](BmpFile& f) { f.height = -65535; }), BadFormat},
        {"HeightMinus65536", edited(base, [](BmpFile& f) { f.height = -65536; }), BadFormat},
        {"RunLengthHeight65536",
         edited(base,
                [](BmpFile& f) {
                    // Run-length data may be far shorter than its picture, so the file's length
                    // can't expose the wrong height; cut to 16 bits it would be 0.
                    f.compression = 1;
                    f.height = 65536;
                }),
         BadFormat},
        // Widths whose row of pixels alone no longer fits the 16-bit pitch (rows
        // that fit only without their padding are read: see above).
        {"PitchPast32767At8Bits", edited(base, [](BmpFile& f) { f.width = 32768; }), BadFormat},
        {"PitchPast32767At4Bits",
         edited(base,
                [](BmpFile& f) {
                    // The stored row would be only 16384 bytes; it is the raster row, one byte a
                    // pixel, that reaches 32768.
                    f.bits = 4;
                    f.width = 32768;
                }),
         BadFormat},
        {"PitchPast32767At16Bits",
         edited(base,
                [](BmpFile& f) {
                    // 16384 * 2 = 32768, one byte too many.
                    f.bits = 16;
                    f.width = 16384;
                }),
         BadFormat},
        {"PitchPast32767At24Bits",
         edited(base,
                [](BmpFile& f) {
                    // 10923 * 3 = 32769, while 10922 pixels would take 32766 bytes and fit.
                    f.bits = 24;
                    f.width = 10923;
                }),
         BadFormat},
        {"PitchPast32767At1Bit",
         edited(base,
                [](BmpFile& f) {
                    f.bits = 1;
                    f.width = 32768;
                }),
         BadFormat},
        {"PitchPast32767At32Bits",
         edited(base,
                [](BmpFile& f) {
                    // Too wide at three bytes a pixel, 32769, as well as at four, 43692.
                    f.bits = 32;
                    f.width = 10923;
                }),
         BadFormat},
        // The three masks after a 40-byte header are missing.
        {"BitFieldsMasksCut",
         truncated(edited(base,
                          [](BmpFile& f) {
                              // With no table and no data the file is 54 bytes. The masks need
                              // twelve more, up to 66, and only two are there.
                              f.bits = 16;
                              f.compression = 3;
                              f.colourTable = {};
                              f.data = {};
                          }),
                   56),
         ReadError},
        {"RunLengthAt24Bits",
         edited(base,
                [](BmpFile& f) {
                    f.bits = 24;
                    f.compression = 1;
                }),
         BadFormat},
        {"JpegAt8Bits", edited(base, [](BmpFile& f) { f.compression = 4; }), BadFormat},
        {"PixelOffsetPastTheEnd", edited(base, [](BmpFile& f) { f.offBits = 100000; }), ReadError},
        {"PixelOffsetNegative", edited(base, [](BmpFile& f) { f.offBits = 0x80000000; }), ReadError},
        // A large picture claimed over a few bytes is refused before anything is allocated.
        {"PlainRowsMissing",
         edited(base,
                [](BmpFile& f) {
                    // Claims 32764 * 4096 = 134201344 bytes over the 16 present. It must stay
                    // within the default largest picture, or the result would be LimitExceeded.
                    f.width = 32764;
                    f.height = 4096;
                }),
         ReadError},
        // A few bytes claiming more pixels than the largest picture: refused with the sizes.
        {"OverTheLargestPicture",
         edited(base,
                [](BmpFile& f) {
                    // The rows are missing here too, so this also fixes the order of the checks:
                    // the size limit comes before the file's length.
                    f.width = 32764;
                    f.height = 32767;
                }),
         LimitExceeded},
        {"RunLengthOverTheLargestPicture",
         edited(base,
                [](BmpFile& f) {
                    // 16000 * 16000 is 256 million pixels; the sign of the height must not hide
                    // that from the limit.
                    f.compression = 1;
                    f.width = 16000;
                    f.height = -16000;
                }),
         LimitExceeded},
        {"LastRowShortOfPixels",
         edited(base,
                [](BmpFile& f) {
                    // Four rows of four bytes need 16. The width leaves no padding, so the one
                    // missing byte is a pixel and can't be forgiven.
                    f.height = 4;
                    f.data.resize(15);
                    f.width = 4;
                }),
         ReadError},
        {"RunLengthOffsetPastTheEnd",
         edited(base,
                [](BmpFile& f) {
                    f.compression = 1;
                    f.offBits = 5000;
                }),
         ReadError},
    };
}

TEST(BmpReader, HostileFilesFailCleanly) {
    for (const HostileCase& c : hostileCases()) {
        const Loaded file(c.file);
        // EXPECT rather than ASSERT, so one failing case doesn't keep the later ones from running.
        EXPECT_EQ(file.result, c.result) << c.name << ": expected " << show(c.result) << ", got " << show(file.result);
        EXPECT_EQ(file.raster.pixels, nullptr) << c.name;
        EXPECT_EQ(file.raster.palette, nullptr) << c.name;
    }
}

TEST(BmpReader, LargestPitchThatFitsIsTaken) {
    BmpFile f;
    // The largest multiple of four that a 16-bit pitch holds. From 32765 on, the padded row would
    // be 32768 bytes.
    f.width = 32764;
    f.data.assign(32764, 3);
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.raster.pitch, 32764);
}

TEST(BmpReader, LastRowMayLackItsPadding) {
    // Width 3 at 8 bits stores rows of 4; the file ends after the top row's pixels.
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.data = {1, 2, 3, 9, 4, 5, 6};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    // The padding missing from the file reads as 0, while the bottom row keeps its stored padding
    // byte, 9.
    EXPECT_EQ(file.row(0), (Bytes{4, 5, 6, 0}));
    EXPECT_EQ(file.row(1), (Bytes{1, 2, 3, 9}));
}

TEST(BmpReader, HugeRunLengthPictureWithEarlyEndIsZeroed) {
    // Pixel memory the data never reaches must read as 0, never as old heap contents.
    BmpFile f;
    f.width = 2000;
    f.height = 2000;
    f.compression = 1;
    f.colourTable = rampTable(256);
    // A delta of 0 columns and 255 rows, a run of three 9s, then the end: three bytes set out of
    // four million.
    f.data = {0, 2, 0, 255, 3, 9, 0, 1};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    size_t nonZero = 0;
    for (int32_t i = 0; i < file.raster.size; ++i) nonZero += file.raster.pixels[i] != 0;
    EXPECT_EQ(nonZero, 3u);
    // Rows count from the bottom, so 255 rows up is raster row 1744.
    EXPECT_EQ(file.row(2000 - 1 - 255)[0], 9);
}

TEST(BmpReader, LargestPictureLimitIsInclusive) {
    // 100 pixels: 4 x 25 just fits, while 4 x 26 makes 104 and 101 x 1 is one too many.
    const testing_support::ScopedLargestPicture limit(4 * 25);
    struct Case {
        uint32_t compression;
        int32_t width, height;
        ErrorCode expected;
    };
    const Case cases[] = {
        {0, 4, 25, ErrorCode::Ok},
        {0, 4, -25, ErrorCode::Ok},
        {0, 4, 26, ErrorCode::LimitExceeded},
        {1, 4, 25, ErrorCode::Ok},
        {1, 4, -26, ErrorCode::LimitExceeded},
        {1, 101, 1, ErrorCode::LimitExceeded},
    };
    for (const Case& c : cases) {
        BmpFile f;
        f.compression = c.compression;
        f.width = c.width;
        f.height = c.height;
        // The plain data is enough for all 26 rows and the run of two fits every run-length case,
        // so only the limit can cause a refusal.
        f.data = c.compression == 0 ? Bytes(static_cast<size_t>(4 * 26), 1) : Bytes{2, 5, 0, 1};
        const Loaded file(bytesOf(f));
        EXPECT_EQ(file.result, c.expected) << c.compression << ": " << c.width << " x " << c.height;
        if (c.expected != ErrorCode::Ok) {
            EXPECT_EQ(file.raster.pixels, nullptr);
        }
    }
}

TEST(BmpReader, LargestRunLengthPictureEndingAtOnceIsAllZero) {
    // With no largest-picture limit a few bytes may describe a picture of a
    // gigabyte: memory the data never reaches is cleared without being touched.
    const testing_support::ScopedLargestPicture none(0);
    BmpFile f;
    // The same size is refused as OverTheLargestPicture when the default limit applies.
    f.width = 32764;
    f.height = 32767;
    f.compression = 1;
    f.data = {2, 5, 0, 1};
    const Loaded file(bytesOf(f));
    ASSERT_EQ(file.result, ErrorCode::Ok) << show(file.result);
    EXPECT_EQ(file.raster.size, 32764 * 32767);
    // The last raster row is the first one decoded, so the run of two 5s lands at its start.
    const uint8_t* bottom = file.raster.pixels + static_cast<ptrdiff_t>(32766) * 32764;
    EXPECT_EQ(bottom[0], 5);
    EXPECT_EQ(bottom[1], 5);
    EXPECT_EQ(bottom[2], 0);
    // Samples from the top row and from row 16000 stand for the rest; scanning it all would touch
    // the whole gigabyte.
    EXPECT_EQ(file.raster.pixels[0], 0);
    EXPECT_EQ(file.raster.pixels[static_cast<ptrdiff_t>(16000) * 32764 + 100], 0);
}

}  // namespace
}  // namespace graphics
