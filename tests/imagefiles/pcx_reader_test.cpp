// PCX reading from small files built inline: layouts, runs, header checks and damaged files.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "imagefiles/pcx_fixture.h"
#include "support/largest_picture.h"
#include "support/temp_dir.h"

namespace testing_support {
namespace {

using graphics::ColourTriple;
using graphics::ErrorCode;
using graphics::PixelFormat;
using Bytes = std::vector<uint8_t>;

TEST(PcxReader, PlainOnePlaneSkipsPaddingAndReadsColourTable) {
    // Width 5 with 6 bytes per line: the sixth byte of each line is padding.
    const Bytes pixels = {1, 2, 3, 4, 5, 0xEE, 6, 7, 8, 9, 10, 0xEE};
    const Bytes header = pcxHeader({.width = 5, .height = 2, .bytesPerLine = 6, .encoding = 0});
    LoadedPicture pic(concat(concat(header, pixels), pcxColourTable()));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.raster.format, PixelFormat::Indexed8);
    EXPECT_EQ(pic.raster.width, 5);
    EXPECT_EQ(pic.raster.height, 2);
    EXPECT_EQ(pic.raster.pitch, 5);
    EXPECT_EQ(pic.raster.size, 10);
    EXPECT_EQ(pic.raster.transparent, 0);
    EXPECT_EQ(pic.rows(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_NE(pic.raster.palette, nullptr);
    // The file stores red, green, blue; the palette keeps blue, green, red.
    EXPECT_EQ(pic.raster.palette->colours[0], (ColourTriple{0, 255, 0}));
    EXPECT_EQ(pic.raster.palette->colours[200], (ColourTriple{100, 55, 200}));
    EXPECT_EQ(pic.raster.palette->colours555[200], graphics::toRgb555(ColourTriple{100, 55, 200}));
    EXPECT_EQ(pic.raster.palette->inverse, nullptr);
}

TEST(PcxReader, RunsLiteralsAndEmptyRunsDecodeStraightIntoRows) {
    // Width 4, no padding: each line is decoded into its row directly.
    const Bytes coded = {
        0xC3, 7,    0x05,        // run of three 7s, a literal 5
        0xC0, 0x99, 0xC4, 0xC1,  // an empty run, then four bytes of 0xC1 (a value that needs a run)
    };
    LoadedPicture pic(concat(concat(pcxHeader({.width = 4, .height = 2}), coded), pcxColourTable()));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.rows(), (Bytes{7, 7, 7, 5, 0xC1, 0xC1, 0xC1, 0xC1}));
    EXPECT_NE(pic.raster.palette, nullptr);
}

TEST(PcxReader, OddWidthRunLengthCodedWithPadding) {
    // Width 3, 4 bytes per line; a run covers the last pixel and the padding.
    const Bytes coded = {1, 2, 0xC2, 9, 0xC4, 4};
    LoadedPicture pic(concat(pcxHeader({.width = 3, .height = 2, .bytesPerLine = 4}), coded));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.rows(), (Bytes{1, 2, 9, 4, 4, 4}));
}

TEST(PcxReader, ThreePlanesBecomeBgrWithRunsAcrossPlanes) {
    // Width 3, 4 bytes per plane: red 10 20 30 pad, green 40 40 40 pad, blue 50 60 70 pad.
    // The run of five crosses from the red plane's padding into the green plane.
    const Bytes line0 = {10, 20, 30, 0xC5, 40, 50, 60, 70, 0};
    // Second line: one run fills all three planes.
    const Bytes line1 = {0xCC, 0x11};
    LoadedPicture pic(
        concat(concat(concat(pcxHeader({.width = 3, .height = 2, .planes = 3, .bytesPerLine = 4}), line0), line1),
               pcxColourTable()));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.raster.format, PixelFormat::Bgr24);
    EXPECT_EQ(pic.raster.pitch, 9);
    EXPECT_EQ(pic.rows(),
              (Bytes{50, 40, 10, 60, 40, 20, 70, 40, 30, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}));
    EXPECT_EQ(pic.raster.palette, nullptr) << "a three-plane picture never has a colour table";
}

TEST(PcxReader, PlainThreePlanesAndOffsetOrigin) {
    const Bytes line = {1, 2, 3, 4, 5, 6};
    LoadedPicture pic(
        concat(pcxHeader({.width = 2, .height = 1, .planes = 3, .encoding = 0, .xMin = -7, .yMin = 300}), line));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.raster.width, 2);
    EXPECT_EQ(pic.raster.height, 1);
    EXPECT_EQ(pic.rows(), (Bytes{5, 3, 1, 6, 4, 2}));
}

TEST(PcxReader, AnyNonZeroEncodingMeansRunLengthCoded) {
    LoadedPicture pic(concat(pcxHeader({.width = 2, .height = 1, .encoding = 2}), Bytes{0xC2, 3}));
    ASSERT_EQ(pic.result, ErrorCode::Ok);
    EXPECT_EQ(pic.rows(), (Bytes{3, 3}));
}

TEST(PcxReader, ColourTableNeedsMarkerAndRoom) {
    const Bytes header = pcxHeader({.width = 2, .height = 1, .encoding = 0});
    const Bytes pixels = {1, 2};
    struct Case {
        const char* what;
        Bytes file;
        bool hasPalette;
    };
    const Case cases[] = {
        {"whole table", concat(concat(header, pixels), pcxColourTable()), true},
        {"wrong marker", concat(concat(header, pixels), pcxColourTable(0x0B)), false},
        {"no table", concat(header, pixels), false},
    };
    for (const Case& c : cases) {
        LoadedPicture pic(c.file);
        ASSERT_EQ(pic.result, ErrorCode::Ok) << c.what;
        EXPECT_EQ(pic.raster.palette != nullptr, c.hasPalette) << c.what;
        EXPECT_EQ(pic.rows(), pixels) << c.what;
    }
    // 769 bytes before the end lies inside the pixels: that is no colour table.
    const Bytes markers(800, 0x0C);
    LoadedPicture overlapping(concat(pcxHeader({.width = 800, .height = 1, .encoding = 0}), markers));
    ASSERT_EQ(overlapping.result, ErrorCode::Ok);
    EXPECT_EQ(overlapping.raster.palette, nullptr);
}

TEST(PcxReader, RunPastTheEndOfALineIsBadFormat) {
    struct Case {
        const char* what;
        Bytes coded;
    };
    const Case cases[] = {
        // Width 8: a run of 10 that starts 5 bytes before the end of the line.
        {"run of 10 with 5 bytes left", {1, 2, 3, 0xCA, 4, 0xC5, 0}},
        {"run reaching into the next line", {0xC7, 1, 0xC2, 2, 0xC6, 3}},
    };
    for (const Case& c : cases) {
        Bytes file = concat(pcxHeader({.width = 8, .height = 2}), c.coded);
        file.resize(file.size() + 64, 0);  // enough bytes that only the run is wrong
        LoadedPicture pic(file);
        EXPECT_EQ(pic.result, ErrorCode::BadFormat) << c.what;
        EXPECT_EQ(pic.raster.pixels, nullptr) << c.what;
        EXPECT_EQ(pic.raster.palette, nullptr) << c.what;
    }
}

TEST(PcxReader, HeaderChecksReject) {
    struct Case {
        const char* what;
        PcxHeaderFields fields;
    };
    const Case cases[] = {
        {"manufacturer 0", {.manufacturer = 0}},
        {"version 3", {.version = 3}},
        {"version 0", {.version = 0}},
        {"3 bits per pixel", {.bitsPerPixel = 3}},
        {"4 bits in 2 planes", {.planes = 2, .bitsPerPixel = 4}},
        {"2 bits in 2 planes", {.planes = 2, .bitsPerPixel = 2}},
        {"1 bit in 5 planes", {.planes = 5, .bitsPerPixel = 1}},
        {"version 1 at 1 bit", {.version = 1, .bitsPerPixel = 1}},
        {"version 6 at 4 bits", {.version = 6, .bitsPerPixel = 4}},
        {"1 bit, bytes per line short of the width", {.width = 17, .bytesPerLine = 2, .bitsPerPixel = 1}},
        {"2 planes", {.planes = 2}},
        {"4 planes", {.planes = 4}},
        {"width 0 (xMax = xMin - 1)", {.width = 0}},
        {"xMax far below xMin", {.width = -20, .xMin = 5}},
        {"height 0", {.height = 0}},
        {"yMax below yMin", {.height = -3}},
        {"bytes per line below the width", {.width = 6, .bytesPerLine = 5}},
        {"width over 32767", {.width = 32768, .xMin = -16384}},
        {"three-plane row over the 16-bit pitch", {.width = 10923, .planes = 3, .bytesPerLine = 10924}},
    };
    for (const Case& c : cases) {
        Bytes file = concat(pcxHeader(c.fields), Bytes(4096, 0));
        LoadedPicture pic(file);
        EXPECT_EQ(pic.result, ErrorCode::BadFormat) << c.what;
        EXPECT_EQ(pic.raster.pixels, nullptr) << c.what;
        EXPECT_EQ(pic.raster.palette, nullptr) << c.what;
    }
}

TEST(PcxReader, LargestRowsThatFitThePitchAreRead) {
    struct Case {
        const char* what;
        PcxHeaderFields fields;
        int lineLength;
    };
    const Case cases[] = {
        {"three planes of 10922", {.width = 10922, .planes = 3}, 3 * 10922},
        {"one plane of 32767", {.width = 32767, .xMin = -16384}, 32767},
    };
    for (const Case& c : cases) {
        // Whole runs of 63 zeros, then the rest as one shorter run.
        Bytes coded;
        for (int left = c.lineLength; left > 0; left -= 63) {
            coded.push_back(static_cast<uint8_t>(0xC0 | (left < 63 ? left : 63)));
            coded.push_back(0);
        }
        LoadedPicture pic(concat(pcxHeader(c.fields), coded));
        ASSERT_EQ(pic.result, ErrorCode::Ok) << c.what;
        EXPECT_EQ(pic.raster.width, c.fields.width) << c.what;
        EXPECT_EQ(pic.raster.pitch, c.lineLength) << c.what;
    }
}

TEST(PcxReader, ExtentsThatWrapSixteenBitsAreBadFormat) {
    // An extent of 65536 once narrowed to 0 and gave a 1-byte block that the
    // rows were then decoded past; 32768 to 65535 went negative. Each case comes
    // with enough bytes for every row it claims, so only the size check stops it.
    struct Case {
        const char* what;
        int extent;
        int16_t origin;  // xMin or yMin, so that the extent is what the file's fields give
    };
    const Case extents[] = {
        {"32768", 32768, -16384},
        {"65535", 65535, -32768},
        {"65536 (yMin -32768, yMax 32767)", 65536, -32768},
    };
    for (const Case& c : extents) {
        for (const uint8_t planes : {uint8_t{1}, uint8_t{3}}) {
            for (const uint8_t encoding : {uint8_t{0}, uint8_t{1}}) {
                for (const bool height : {true, false}) {
                    PcxHeaderFields fields{.planes = planes, .encoding = encoding};
                    if (height) {
                        fields.height = c.extent;
                        fields.yMin = c.origin;
                    } else {
                        fields.width = c.extent;
                        fields.xMin = c.origin;
                        fields.bytesPerLine = static_cast<uint16_t>(c.extent);  // 65536 reads as 0
                    }
                    const int lineLength = planes * (height ? 1 : (c.extent & 0xFFFF));
                    const Bytes rows(static_cast<size_t>(lineLength) * static_cast<size_t>(height ? c.extent : 1), 'A');
                    LoadedPicture pic(concat(pcxHeader(fields), rows));
                    const std::string what = std::string(height ? "height " : "width ") + c.what + ", planes " +
                                             std::to_string(planes) + ", encoding " + std::to_string(encoding);
                    EXPECT_EQ(pic.result, ErrorCode::BadFormat) << what;
                    EXPECT_EQ(pic.raster.pixels, nullptr) << what;
                    EXPECT_EQ(pic.raster.palette, nullptr) << what;
                }
            }
        }
    }
}

TEST(PcxReader, TallestPictureIsRead) {
    // The largest height that fits, plain and coded: one byte a line.
    for (const uint8_t encoding : {uint8_t{0}, uint8_t{1}}) {
        LoadedPicture pic(concat(pcxHeader({.height = 32767, .encoding = encoding, .yMin = -32768}), Bytes(32767, 7)));
        ASSERT_EQ(pic.result, ErrorCode::Ok) << int(encoding);
        EXPECT_EQ(pic.raster.height, 32767);
        EXPECT_EQ(pic.rows(), Bytes(32767, 7));
    }
}

TEST(PcxReader, PictureOverTheLargestPictureIsRefusedBeforeAllocating) {
    const ScopedLargestPicture limit(100);
    struct Case {
        PcxHeaderFields fields;
        ErrorCode expected;
    };
    const Case cases[] = {
        {{.width = 10, .height = 10}, ErrorCode::Ok},
        {{.width = 10, .height = 10, .planes = 3}, ErrorCode::Ok},
        {{.width = 10, .height = 11}, ErrorCode::LimitExceeded},
        {{.width = 101, .height = 1, .planes = 3}, ErrorCode::LimitExceeded},
    };
    for (const Case& c : cases) {
        const size_t bytes = size_t{c.fields.planes} * size_t(c.fields.width) * size_t(c.fields.height);
        PcxHeaderFields plain = c.fields;
        plain.encoding = 0;
        LoadedPicture pic(concat(pcxHeader(plain), Bytes(bytes, 1)));
        EXPECT_EQ(pic.result, c.expected) << c.fields.width << " x " << c.fields.height;
        if (c.expected != ErrorCode::Ok) {
            EXPECT_EQ(pic.raster.pixels, nullptr);
            EXPECT_STREQ(graphics::errorMessage(pic.result), "Exceeded limit");
        }
    }
    // The limit applies before the file's length is looked at.
    LoadedPicture claim(pcxHeader({.width = 32767, .height = 32767, .xMin = -16384, .yMin = -16384}));
    EXPECT_EQ(claim.result, ErrorCode::LimitExceeded);
}

TEST(PcxReader, ShortFileCannotClaimAHugePicture) {
    // 32767 x 32767 run-length coded in a 128-byte file: refused before allocating,
    // even with no largest-picture limit.
    const ScopedLargestPicture none(0);
    LoadedPicture coded(pcxHeader({.width = 32767, .height = 32767, .xMin = -16384, .yMin = -16384}));
    EXPECT_EQ(coded.result, ErrorCode::ReadError);
    const Bytes plainHeader = pcxHeader({.width = 10922, .height = 32767, .planes = 3, .encoding = 0, .xMin = -5000});
    LoadedPicture plain(concat(plainHeader, Bytes(1000, 0)));
    EXPECT_EQ(plain.result, ErrorCode::ReadError);
    EXPECT_EQ(plain.raster.pixels, nullptr);
}

// Child processes with an address-space limit exist where death tests do, on
// POSIX systems (Windows has no such limit to set).
#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
// Loads path with at most headroom bytes of address space beyond what the
// process has mapped already, then ends it with the load's result code negated
// as exit code. For a child process: a lazily zeroed allocation counts in full
// against the limit even when no page of it is ever touched.
[[noreturn]] void loadWithinAddressSpace(const std::string& path, int64_t headroom) {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    statm >> pages;
    const auto limit = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + headroom);
    const rlimit addressSpace{limit, limit};
    if (setrlimit(RLIMIT_AS, &addressSpace) != 0) std::_Exit(100);
    graphics::RasterInfo raster;
    const ErrorCode result = graphics::loadImageFile(path.c_str(), raster);
    std::_Exit(-static_cast<int>(result));
}

TEST(PcxReaderDeathTest, ShortFileIsRefusedBeforeAnyLargeAllocation) {
    // Pictures of 128 and 192 MiB, both within the largest picture a program
    // accepts by default, in files far too short to hold them: the reader must
    // find that out from the file's length, before taking memory for the rows.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"16384 x 8192 coded, header only", pcxHeader({.width = 16384, .height = 8192, .xMin = -8192})},
        {"8192 x 8192 in three plain planes, 1000 bytes",
         concat(pcxHeader({.width = 8192, .height = 8192, .planes = 3, .encoding = 0}), std::vector<uint8_t>(1000, 0))},
    };
    constexpr int64_t headroom = int64_t{64} << 20;
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.write("huge.pcx", c.file);
        EXPECT_EXIT(loadWithinAddressSpace(path, headroom),
                    testing::ExitedWithCode(-static_cast<int>(ErrorCode::ReadError)), "")
            << c.what << ": OutOfMemory (exit code 1) or an allocator report means the rows were allocated first";
    }
}
#endif

TEST(PcxReader, TruncatedFilesAreReadErrors) {
    // Plain: every cut inside the header or pixels fails before decoding.
    const Bytes plain = concat(pcxHeader({.width = 16, .height = 4, .encoding = 0}), Bytes(64, 7));
    // Coded with literals, so that a cut passes the size check and the decoder runs out.
    Bytes literals(16 * 4, 0x20);
    literals[10] = 0xC3;  // a run pair, cut between count and value below
    literals[11] = 0x21;
    literals.resize(literals.size() - 1);  // the pair codes three bytes in two
    const Bytes coded = concat(pcxHeader({.width = 16, .height = 4}), literals);
    struct Case {
        const char* what;
        const Bytes& file;
        size_t keep;
    };
    const Case cases[] = {
        {"empty file", plain, 0},
        {"one byte", plain, 1},
        {"header cut at 64", plain, 64},
        {"header one short", plain, 127},
        {"header only", plain, 128},
        {"plain pixels cut in the middle", plain, 128 + 30},
        {"plain pixels one short", plain, plain.size() - 1},
        {"coded cut after the count byte", coded, 128 + 11},
        {"coded cut in the second line", coded, 128 + 20},
        {"coded one short", coded, coded.size() - 1},
    };
    for (const Case& c : cases) {
        LoadedPicture pic(Bytes(c.file.begin(), c.file.begin() + static_cast<ptrdiff_t>(c.keep)));
        EXPECT_EQ(pic.result, ErrorCode::ReadError) << c.what;
        EXPECT_EQ(pic.raster.pixels, nullptr) << c.what;
        EXPECT_EQ(pic.raster.palette, nullptr) << c.what;
    }
    LoadedPicture whole(coded);
    EXPECT_EQ(whole.result, ErrorCode::Ok) << "the uncut coded file is whole";
}

TEST(PcxReader, TruncatedColourTableLoadsWithoutPalette) {
    const Bytes header = pcxHeader({.width = 2, .height = 1, .encoding = 0});
    const Bytes file = concat(concat(header, Bytes{4, 5}), pcxColourTable());
    for (size_t cut : {size_t{1}, size_t{300}, size_t{768}}) {
        LoadedPicture pic(Bytes(file.begin(), file.end() - static_cast<ptrdiff_t>(cut)));
        ASSERT_EQ(pic.result, ErrorCode::Ok) << cut;
        EXPECT_EQ(pic.raster.palette, nullptr) << cut;
        EXPECT_EQ(pic.rows(), (Bytes{4, 5})) << cut;
    }
}

}  // namespace
}  // namespace testing_support
