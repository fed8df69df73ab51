// The reasons a failed load or save leaves: a table of damaged files (small
// inline headers and files the fuzzers found), each with its code and the exact
// text, and the reason's life: cleared by the next load or save, empty after a
// success.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/anim/animation_file.h"
#include "graphics/core/failure_reason.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/file_extension.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/sound/wav_file.h"
#include "support/build_features.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;
using Bytes = std::vector<uint8_t>;

// Chooses which load function a table row goes through. The extension alone cannot decide it,
// because GIF bytes are read both as a picture and as an animation, and the table has a row for
// each.
enum class Reader { Picture, Animation, Sound };

// One row of the table: the bytes to load, the reader to give them to, and the code and text the
// failure must leave. The bytes are held by value, so rows that share a buffer each have their own
// copy.
struct ReasonCase {
    // Also the test's name in GoogleTest, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* what;
    Reader reader;
    const char* extension;   // the format the bytes are read as
    Bytes bytes;             // inline, or empty with a regression file below
    // When this is not null the file's contents replace the inline bytes; rows with inline bytes
    // set it to nullptr.
    const char* regression;  // under fuzz/regressions
    ErrorCode code;
    // Compared as a whole string, so a change to the wording or to a number in a reader's message
    // must be made here too.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReasonCase. Without it a failing row would be printed as a dump of the struct's raw bytes.
void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.what; }

// Stores the low byte first, as the PCX, BMP, TGA and FLIC headers below need on any host: 0x1234
// at offset 4 gives b[4] = 0x34 and b[5] = 0x12. There is no bounds check, so at + 1 must lie
// inside the buffer.
void put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Writes the low half first and then the high half, which makes all four bytes little-endian: 54
// becomes 36 00 00 00 in hexadecimal. The buffer must reach at least to at + 3.
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, static_cast<uint16_t>(v));
    put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// A 128-byte PCX header of a 4 by 2 picture, and some bytes after it.
Bytes pcxHeader(uint8_t version, uint8_t bits, uint8_t planes) {
    // The 192 bytes are more than the 128 the reader asks for, so the length check passes and the
    // field under test is what gets refused.
    Bytes b(128 + 64, 0);  // the header and a little data
    b[0] = 10;
    b[1] = version;
    b[2] = 1;
    b[3] = bits;
    // PCX stores the last column and row, not the size. With the first column and row left at 0, 3
    // and 1 mean 3 - 0 + 1 = 4 pixels across and 1 - 0 + 1 = 2 down.
    put16(b, 8, 3);
    put16(b, 10, 1);
    b[65] = planes;
    // Bytes per line in one plane: 4 pixels of 8 bits take 4 bytes. The rows with fewer bits keep
    // the same value.
    put16(b, 66, 4);
    return b;
}

// A bitmap file header and an info header of the given size, 4 by 2, 8 bits.
Bytes bmpHeader(uint32_t infoSize, uint16_t planes) {
    // Leaves room for the largest info header the reader knows, 124 bytes, so the buffer has the
    // same 202 bytes whatever infoSize claims.
    Bytes b(14 + 124 + 64, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The pixel data starts right after both headers: 14 + 40 = 54 for the usual info header, 55
    // for the refused size of 41.
    put32(b, 10, 14 + infoSize);
    put32(b, 14, infoSize);
    // Width and height are written as 32-bit fields, with planes and bits after them. That is the
    // layout of the 40-byte header and its longer forms; the 12-byte header has 16-bit sides, so
    // this helper does not suit an infoSize of 12.
    put32(b, 18, 4);
    put32(b, 22, 2);
    put16(b, 26, planes);
    put16(b, 28, 8);
    return b;
}

// An 18-byte TGA header for a 2 by 2 picture with 8 bits per pixel, followed by 16 zero bytes.
// Everything but the type is plausible, so a refusal is about the type.
Bytes tgaHeader(uint8_t type) {
    Bytes b(18 + 16, 0);
    b[2] = type;
    put16(b, 12, 2);
    put16(b, 14, 2);
    b[16] = 8;
    return b;
}

// A 128-byte FLIC header for one frame of 4 by 4 pixels, with 16 zero bytes behind it. The size
// field holds the true length, 144, so that the magic or the depth is the fault that gets
// reported.
Bytes flicHeader(uint16_t magic, uint16_t depth) {
    Bytes b(128 + 16, 0);
    put32(b, 0, static_cast<uint32_t>(b.size()));
    put16(b, 4, magic);
    put16(b, 6, 1);
    put16(b, 8, 4);
    put16(b, 10, 4);
    put16(b, 12, depth);
    return b;
}

// Loads the bytes with the reader the row names, frees whatever came out and returns the code. The
// reason is not returned: the caller reads it from failureReason() afterwards, so the clean-up
// here must leave it alone.
ErrorCode load(const ReasonCase& c, const Bytes& bytes) {
    const uint32_t code = graphics::fileExtensionCode((std::string("x.") + c.extension).c_str());
    switch (c.reader) {
        case Reader::Picture: {
            graphics::RasterInfo picture;
            const ErrorCode result = graphics::loadImageMemory(bytes.data(), bytes.size(), code, picture);
            // Runs after a failure as well as after a success, so a row that unexpectedly loads
            // does not leak and add a second error to the report.
            graphics::releasePicture(picture);
            return result;
        }
        case Reader::Animation: {
            // Starts as Ok, which no row expects, so a reader that fails without setting its
            // result is noticed.
            ErrorCode result = ErrorCode::Ok;
            // Owns the list if one is returned, and deletes it when the case ends.
            std::unique_ptr<graphics::ImageList> frames(
                graphics::loadAnimationMemory(bytes.data(), bytes.size(), code, result));
            return result;
        }
        // The extension code plays no part here, as loadWavMemory takes none.
        case Reader::Sound: {
            graphics::Sound sound;
            const ErrorCode result = graphics::loadWavMemory(bytes.data(), bytes.size(), sound);
            graphics::freeSound(sound);
            return result;
        }
    }
    // Each reader returns from its own case, so this is reached only with a value outside the
    // enum. No row expects Ok, so the test would fail rather than pass unnoticed.
    return ErrorCode::Ok;
}

class FailureReason : public testing::TestWithParam<ReasonCase> {};

// Loads one row and checks the code first, then the text. The order matters: the text is the one
// the load has just left, so no other load or save may come between the two checks.
TEST_P(FailureReason, DamagedFileSaysWhy) {
    const ReasonCase& c = GetParam();
    if (!testing_support::formatInThisBuild(c.extension)) GTEST_SKIP() << c.extension << " is not in this build";
    Bytes bytes = c.bytes;
    if (c.regression != nullptr) {
        bytes =
            testing_support::readFile((std::filesystem::path(PALETTE8_FUZZ_REGRESSIONS_DIR) / c.regression).string());
        // An empty buffer would fail too, but for another reason than the row's, so stop here and
        // name the file.
        ASSERT_FALSE(bytes.empty()) << c.regression;
    }
    EXPECT_EQ(load(c, bytes), c.code) << c.what;
    EXPECT_STREQ(graphics::failureReason(), c.reason) << c.what;
}

// Sixteen bytes that match no format's opening mark. Their length matters as well: it is below the
// 128 bytes of a PCX header and the 18 of an ASA header, so those two rows expect a complaint
// about length. A longer buffer would change both texts.
const Bytes randomBytes = {0x3F, 0x91, 0x07, 0xC2, 0x55, 0x18, 0xEE, 0x02,
                           0x9A, 0x40, 0x61, 0x7D, 0x13, 0xB8, 0x24, 0x0C};

// The rows also fix the order of the readers' checks. Random bytes read as PCX start with 0x3F,
// not 10, yet the length is reported; bmpHeader has 202 bytes, passes that check and is refused
// for its first byte, 'B' = 66. Data that stops too soon gives ReadError, while a size field that
// claims too much, such as a frame of 5000 bytes with 836 left, gives BadFormat.
INSTANTIATE_TEST_SUITE_P(
    Readers, FailureReason,
    testing::Values(
        ReasonCase{"pcx_version3", Reader::Picture, "PCX", pcxHeader(3, 8, 1), nullptr, ErrorCode::BadFormat,
                   "PCX version 3 is not supported with 8 bits per pixel (only version 5)"},
        ReasonCase{"pcx_version1", Reader::Picture, "PCX", pcxHeader(1, 1, 1), nullptr, ErrorCode::BadFormat,
                   "PCX version 1 is not one of 0, 2, 3, 4, 5"},
        ReasonCase{"pcx_4bit_planar", Reader::Picture, "PCX", pcxHeader(5, 4, 4), nullptr, ErrorCode::BadFormat,
                   "PCX with 4 bits per pixel in 4 planes is not supported"},
        ReasonCase{"pcx_random_bytes", Reader::Picture, "PCX", randomBytes, nullptr, ErrorCode::ReadError,
                   "PCX header needs 128 bytes, the file has 16"},
        ReasonCase{"bmp_named_pcx", Reader::Picture, "PCX", bmpHeader(40, 1), nullptr, ErrorCode::BadFormat,
                   "PCX files start with byte 10, this one with 66"},
        ReasonCase{"pcx_run_past_line",
                   Reader::Picture,
                   "PCX",
                   {},
                   "pcx/run_past_line.pcx",
                   ErrorCode::BadFormat,
                   "PCX run of 5 bytes goes past the end of its line (4 left)"},
        ReasonCase{"pcx_too_tall",
                   Reader::Picture,
                   "PCX",
                   {},
                   "pcx/height_65536_rle.pcx",
                   ErrorCode::BadFormat,
                   "picture of 1 x 65536 pixels: each side must be 1 to 32767"},
        ReasonCase{"bmp_header_41", Reader::Picture, "BMP", bmpHeader(41, 1), nullptr, ErrorCode::BadFormat,
                   "BMP header size 41 is not one of 12, 16, 40, 52, 56, 64, 108, 124"},
        ReasonCase{"bmp_two_planes", Reader::Picture, "BMP", bmpHeader(40, 2), nullptr, ErrorCode::BadFormat,
                   "BMP with 2 planes: only 1 is allowed"},
        ReasonCase{"bmp_random_bytes", Reader::Picture, "BMP", randomBytes, nullptr, ErrorCode::BadFormat,
                   "BMP files start with \"BM\", this one does not"},
        ReasonCase{"bmp_truncated_rle",
                   Reader::Picture,
                   "BMP",
                   {},
                   "bmp/truncated_rle.bmp",
                   ErrorCode::ReadError,
                   "BMP run-length data ends before its end-of-picture mark"},
        ReasonCase{"png_random_bytes", Reader::Picture, "PNG", randomBytes, nullptr, ErrorCode::BadFormat,
                   "PNG: Not a PNG file"},
        ReasonCase{"png_truncated",
                   Reader::Picture,
                   "PNG",
                   {},
                   "png/truncated_in_idat.png",
                   ErrorCode::ReadError,
                   "PNG: file ends early"},
        ReasonCase{"gif_random_bytes", Reader::Picture, "GIF", randomBytes, nullptr, ErrorCode::BadFormat,
                   "GIF files start with \"GIF87a\" or \"GIF89a\", this one does not"},
        ReasonCase{"tga_type_7", Reader::Picture, "TGA", tgaHeader(7), nullptr, ErrorCode::BadFormat,
                   "TGA image type 7 is not one of 1, 2, 3, 9, 10, 11"},
        ReasonCase{"lbm_random_bytes", Reader::Picture, "LBM", randomBytes, nullptr, ErrorCode::BadFormat,
                   "LBM files start with \"FORM\", this one does not"},
        ReasonCase{"flic_depth_4", Reader::Animation, "FLC", flicHeader(0xAF12, 4), nullptr, ErrorCode::BadFormat,
                   "FLIC depth 4 is not 8"},
        ReasonCase{"flic_type", Reader::Animation, "FLC", flicHeader(0x1234, 8), nullptr, ErrorCode::BadFormat,
                   "FLIC type 0x1234 is not 0xAF11 (FLI) or 0xAF12 (FLC)"},
        ReasonCase{"flic_frame_past_end",
                   Reader::Animation,
                   "FLC",
                   {},
                   "flic/frame_past_end.flc",
                   ErrorCode::BadFormat,
                   "frame 1 claims 5000 bytes but the file has 836 left"},
        ReasonCase{"flic_short_header",
                   Reader::Animation,
                   "FLI",
                   {},
                   "flic/header_short.fli",
                   ErrorCode::ReadError,
                   "FLIC header needs 128 bytes, the file has 90"},
        ReasonCase{"asa_random_bytes", Reader::Animation, "ASA", randomBytes, nullptr, ErrorCode::ReadError,
                   "ASA header needs 18 bytes, the file has 16"},
        ReasonCase{"asa_wide_packed",
                   Reader::Animation,
                   "ASA",
                   {},
                   "asa/packed_past_row_buffer.asa",
                   ErrorCode::BadFormat,
                   "ASA packed frame 8193 pixels wide is wider than 8192"},
        ReasonCase{"gif_animation_random", Reader::Animation, "GIF", randomBytes, nullptr, ErrorCode::BadFormat,
                   "GIF files start with \"GIF87a\" or \"GIF89a\", this one does not"},
        ReasonCase{"wav_random_bytes", Reader::Sound, "WAV", randomBytes, nullptr, ErrorCode::BadFormat,
                   "WAV: not a RIFF WAVE file"},
        ReasonCase{"picture_unknown_extension", Reader::Picture, "XYZ", randomBytes, nullptr, ErrorCode::BadFileName,
                   "no picture format reads this extension (PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM, IFF do)"}),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.what); });

// Alternates failures and successes so that each success has a reason to clear, and each failure
// starts from an empty one.
TEST(FailureReasonLife, SuccessClearsAndEachLoadStartsAfresh) {
    graphics::RasterInfo picture;
    const uint32_t pcx = graphics::fileExtensionCode("x.pcx");
    ASSERT_EQ(graphics::loadImageMemory(randomBytes.data(), randomBytes.size(), pcx, picture), ErrorCode::ReadError);
    ASSERT_STRNE(graphics::failureReason(), "");

    // A good picture written and read back leaves no reason behind.
    testing_support::TempDir dir;
    uint8_t pixels[4] = {1, 2, 3, 4};
    graphics::RasterInfo raster(pixels, graphics::PixelFormat::Indexed8, 0, 2, 2);
    graphics::Palette colours;
    // An 8-bit picture without a palette cannot be saved when there is no window, as WritersSayWhy
    // shows. Pixels and palette are both locals, so raster must not be passed to releasePicture.
    raster.palette = &colours;
    const std::string name = dir.file("good.pcx");
    ASSERT_EQ(graphics::saveImageFile(name.c_str(), raster), ErrorCode::Ok);
    EXPECT_STREQ(graphics::failureReason(), "");
    ErrorCode opened = ErrorCode::Ok;
    // The save above has already emptied the reason. This failure fills it again, so that the load
    // below is itself shown to clear it.
    ASSERT_EQ(graphics::loadAnimationMemory(randomBytes.data(), randomBytes.size(),
                                            graphics::fileExtensionCode("x.asa"), opened),
              nullptr);
    ASSERT_STRNE(graphics::failureReason(), "");
    ASSERT_EQ(graphics::loadImageFile(name.c_str(), picture), ErrorCode::Ok);
    EXPECT_STREQ(graphics::failureReason(), "");
    graphics::releasePicture(picture);
}

// Each save here fails at a different check, and the texts tell them apart where the codes do not:
// BadFormat stands for a missing palette as well as for a pixel format the file type cannot hold.
TEST(FailureReasonLife, WritersSayWhy) {
    testing_support::TempDir dir;
    uint8_t pixels[4] = {1, 2, 3, 4};
    const graphics::RasterInfo raster(pixels, graphics::PixelFormat::Indexed8, 0, 2, 2);
    EXPECT_EQ(graphics::saveImageFile(dir.file("a.xyz").c_str(), raster), ErrorCode::BadFileName);
    EXPECT_STREQ(graphics::failureReason(),
                 "no picture format writes this extension (PCX, BMP, DIB, RLE, PNG, GIF, TGA do)");
    // LBM can be read but not written, so it counts as an unknown extension here and is absent
    // from the list of writers above.
    EXPECT_EQ(graphics::saveImageFile(dir.file("a.lbm").c_str(), raster), ErrorCode::BadFileName);
    // The extension is accepted this time, so the missing palette is what stops the save. The
    // expected text holds only while the test runs without a window.
    EXPECT_EQ(graphics::saveImageFile(dir.file("none.tga").c_str(), raster), ErrorCode::BadFormat);
    EXPECT_STREQ(graphics::failureReason(),
                 "the 8-bit picture has no palette and there is no window to take colours from");
    // This picture has no palette either, but the reason must name the pixel format.
    const graphics::RasterInfo packed(pixels, graphics::PixelFormat::RunPacked8, 0, 2, 2);
    EXPECT_EQ(graphics::saveImageFile(dir.file("packed.bmp").c_str(), packed), ErrorCode::BadFormat);
    EXPECT_STREQ(graphics::failureReason(), "BMP cannot store a picture of this pixel format or size");
    std::vector<uint8_t> truecolour(2 * 2 * 3, 9);
    const graphics::RasterInfo bgr(truecolour.data(), graphics::PixelFormat::Bgr24, 0, 2, 2);
    EXPECT_EQ(graphics::saveImageFile(dir.file("true.gif").c_str(), bgr), ErrorCode::BadFormat);
    EXPECT_STREQ(graphics::failureReason(), "GIF cannot store a picture of this pixel format or size");
    // One slot with no image in it: a list's capacity does not count as frames.
    graphics::ImageList empty(1);
    EXPECT_EQ(graphics::saveAnimation(dir.file("none.asa").c_str(), empty, 256), ErrorCode::LimitExceeded);
    EXPECT_STREQ(graphics::failureReason(), "an animation needs at least one frame");
}

// Calls failWith directly with a text longer than the reason can hold, then checks that a second
// call does not replace the first.
TEST(FailureReasonLife, LongTextsAreCutNotOverrun) {
    // Needed because failWith keeps the first reason: one left by an earlier test would stay, and
    // the long text would never be stored.
    graphics::clearFailureReason();
    const std::string longText(1000, 'x');
    EXPECT_EQ(graphics::failWith(ErrorCode::BadFormat, "%s", longText.c_str()), ErrorCode::BadFormat);
    const size_t length = std::strlen(graphics::failureReason());
    // The bounds show that the text was cut yet still says something useful, without tying the
    // test to the exact size of the buffer.
    EXPECT_GT(length, 100u);
    EXPECT_LT(length, 1000u);
    // The first reason stays: the innermost cause, not a caller's summary.
    graphics::failWith(ErrorCode::ReadError, "later");
    // "later" has 5 characters, so the length would drop to 5 if the second call had replaced the
    // text.
    EXPECT_EQ(std::strlen(graphics::failureReason()), length);
    graphics::clearFailureReason();
    EXPECT_STREQ(graphics::failureReason(), "");
}

}  // namespace
}  // namespace palette8_test
