// Damaged and hostile ASA files: every one is refused with a clean code and
// nothing left allocated, and the reference corpus (none of it ASA) is refused.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/asa_bytes.h"
#include "graphics/anim/animation_file.h"
#include "graphics/anim/asa_codec.h"
#include "support/corpus_manifest.h"
#include "support/largest_picture.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;
using graphics::ImageList;
using testing_support::TempDir;

// A valid 8-bit file around one frame, the record and data given.
Bytes oneFrameFile(const AsaRecord& record, const Bytes& data, int32_t maxFrameSize = -1) {
    // A negative maxFrameSize stands for "use the record's own size". This helper therefore cannot
    // announce a negative size on request, and such headers are built with header8 instead.
    Bytes out = asaHead(
        {record.width, record.height, 8, 1, 0, maxFrameSize >= 0 ? maxFrameSize : static_cast<int32_t>(record.size)});
    appendFrame(out, record, data);
    return out;
}

// A packed 4-by-2 frame, its data given: record size is the data's length.
Bytes packedFile(const Bytes& data, int width = 4, int height = 2) {
    // The pitch is set to the width, and the size is that of the bytes passed in. The only thing
    // that can be wrong with such a file is the packed data itself or the picture's dimensions.
    return oneFrameFile({6, 1, width, height, width, static_cast<int64_t>(data.size())}, data);
}

// Writes the bytes under an .asa name, so that the ASA reader gets them, and loads them the way a
// program would. The list is checked against the code on every call, so each case also proves that
// Ok comes with a list and an error without one.
ErrorCode loadCode(const Bytes& bytes) {
    TempDir dir;
    const std::string path = dir.write("hostile.asa", bytes);
    ErrorCode result = ErrorCode::Ok;
    ImageList* list = graphics::loadAnimation(path.c_str(), result);
    if (result == ErrorCode::Ok) {
        EXPECT_NE(list, nullptr);
    } else {
        EXPECT_EQ(list, nullptr) << "a failed load hands out nothing";
    }
    // Deleting a null pointer does nothing, so the failed loads need no branch of their own.
    delete list;
    return result;
}

// The header and colour table alone, 786 bytes, with no frame behind them whatever the count says.
Bytes header8(int frameCount, int32_t maxFrameSize) { return asaHead({4, 2, 8, frameCount, 0, maxFrameSize}); }

TEST(AsaHostile, DamagedHeadersAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
        ErrorCode expected;
    };
    // The damaged headers below are derived from this file, which is itself loaded as the last
    // case to show that the damage is what gets the others refused.
    const Bytes good = oneFrameFile({0, 0, 4, 2, 4, 8}, Bytes(8, 1));
    Bytes badMagic = good;
    badMagic[1] = 0x42;
    Bytes unfinished = good;
    // Two zero bytes are what a writer leaves in place of the magic until it has finished.
    unfinished[0] = unfinished[1] = 0;
    // Files that end too early give ReadError, and fields with impossible values give BadFormat. A
    // count or size that the file is too short for also counts as ReadError. The largest frame
    // size is compared with the file even when there are no frames, so that a huge value is not
    // taken on trust.
    const Case cases[] = {
        {"empty file", {}, ErrorCode::ReadError},
        {"magic only", {0x53, 0x41}, ErrorCode::ReadError},
        {"header cut short", Bytes(good.begin(), good.begin() + 17), ErrorCode::ReadError},
        {"wrong magic", badMagic, ErrorCode::BadFormat},
        {"placeholder magic", unfinished, ErrorCode::BadFormat},
        {"colour table cut short", Bytes(good.begin(), good.begin() + 700), ErrorCode::ReadError},
        {"bit depth 16", asaHead({4, 2, 16, 0, 0, 0}), ErrorCode::BadFormat},
        {"bit depth 0 with frames", asaHead({4, 2, 0, 1, 0, 0}), ErrorCode::BadFormat},
        {"negative frame count", header8(-1, 0), ErrorCode::BadFormat},
        {"negative largest frame", header8(0, -1), ErrorCode::BadFormat},
        {"more frames than the file holds", header8(32767, 8), ErrorCode::ReadError},
        {"largest frame beyond the file", oneFrameFile({0, 0, 4, 2, 4, 8}, Bytes(8, 1), 0x7FFFFFFF),
         ErrorCode::ReadError},
        {"no frames but a huge largest frame", asaHead({3840, 0, 0, 0, 0, 0x4039322B}), ErrorCode::ReadError},
        {"no frames", header8(0, 0), ErrorCode::Ok},
        {"good", good, ErrorCode::Ok},
    };
    for (const Case& c : cases) EXPECT_EQ(loadCode(c.bytes), c.expected) << c.what;
}

TEST(AsaHostile, FrameRecordsThatDoNotDescribeTheirDataAreRefused) {
    struct Case {
        const char* what;
        AsaRecord record;
        // Kept apart from the record's size, so that a record can promise more or less than the
        // file holds.
        int dataBytes;
        ErrorCode expected;
    };
    // An unpacked frame must have a pitch of exactly width times bytes per pixel and a size of
    // pitch times height. That is why a pitch of 5 for four pixels is refused, although 5 * 2 = 10
    // agrees with its size.
    const Case cases[] = {
        {"good Indexed8", {0, 0, 4, 2, 4, 8}, 8, ErrorCode::Ok},
        {"good Rgb555", {1, 0, 4, 2, 8, 16}, 16, ErrorCode::Ok},
        {"good Bgr24", {2, 0, 4, 2, 12, 24}, 24, ErrorCode::Ok},
        {"format 3", {3, 0, 4, 2, 4, 8}, 8, ErrorCode::BadFormat},
        {"format 5", {5, 0, 4, 2, 12, 24}, 24, ErrorCode::BadFormat},
        {"format 7", {7, 0, 4, 2, 4, 8}, 8, ErrorCode::BadFormat},
        {"width 0", {0, 0, 0, 2, 0, 8}, 8, ErrorCode::BadFormat},
        {"negative height", {0, 0, 4, -2, 4, 8}, 8, ErrorCode::BadFormat},
        {"pitch above the row", {0, 0, 4, 2, 5, 10}, 10, ErrorCode::BadFormat},
        {"pitch below the row", {0, 0, 4, 2, 3, 6}, 6, ErrorCode::BadFormat},
        {"Rgb555 pitch of one byte a pixel", {1, 0, 4, 2, 4, 8}, 8, ErrorCode::BadFormat},
        {"size not pitch times height", {0, 0, 4, 2, 4, 6}, 6, ErrorCode::BadFormat},
        {"negative size", {0, 0, 4, 2, 4, -8}, 8, ErrorCode::BadFormat},
        {"data cut short", {0, 0, 4, 2, 4, 8}, 5, ErrorCode::ReadError},
        {"packed size past the end of the file", {6, 0, 4, 2, 4, 0x7FFFFFF8}, 8, ErrorCode::ReadError},
        {"unpacked data past the end of the file", {2, 0, 4, 2, 12, 24}, 20, ErrorCode::ReadError},
    };
    for (const Case& c : cases) {
        // The header announces the bytes really present, not the record's size, so the negative
        // size does not end up in the header. Where the record claims more than that, the expected
        // ReadError shows that the file's length is checked before the announced maximum.
        const Bytes bytes = oneFrameFile(c.record, Bytes(static_cast<size_t>(c.dataBytes), 1), c.dataBytes);
        EXPECT_EQ(loadCode(bytes), c.expected) << c.what;
    }
}

TEST(AsaHostile, AFrameLargerThanTheHeaderSaysIsRefused) {
    // A caller may read into a buffer of maxFrameSize bytes.
    EXPECT_EQ(loadCode(oneFrameFile({0, 0, 4, 2, 4, 8}, Bytes(8, 1), 7)), ErrorCode::BadFormat);
}

TEST(AsaHostile, PackedDataMustDecodeToExactlyItsRows) {
    struct Case {
        const char* what;
        Bytes data;
        ErrorCode expected;
    };
    // A control byte below 0x80 is a run count followed by a value, and one with the top bit set
    // is a count of literal bytes. In the good case 0x04 5 fills row one, then 0x82 1 2 and 0x02 0
    // fill row two. The 0 after 0x02 is a pixel value, and only the last 0 is the end byte.
    const Case cases[] = {
        {"good", {0x04, 5, 0x82, 1, 2, 0x02, 0, 0}, ErrorCode::Ok},
        // A decoder would never finish this row: the count 0 moves it no pixel on.
        {"run of count 0 in mid-row", {0x02, 5, 0x00, 7, 0x02, 6, 0x04, 5, 0}, ErrorCode::BadFormat},
        {"empty literal", {0x02, 5, 0x80, 0x02, 6, 0x04, 5, 0}, ErrorCode::BadFormat},
        {"run past the row end", {0x05, 5, 0x03, 6, 0}, ErrorCode::BadFormat},
        {"literal past the row end", {0x03, 5, 0x82, 1, 2, 0x03, 6, 0}, ErrorCode::BadFormat},
        {"end byte before the last row", {0x04, 5, 0}, ErrorCode::BadFormat},
        {"end byte where a row should begin, then more", {0x04, 5, 0, 0x04, 5, 0}, ErrorCode::BadFormat},
        {"no end byte", {0x04, 5, 0x04, 6}, ErrorCode::BadFormat},
        {"bytes after the end byte", {0x04, 5, 0x04, 6, 0, 0}, ErrorCode::BadFormat},
        {"literal running past the data", {0x04, 5, 0x84, 1, 2, 0}, ErrorCode::BadFormat},
        {"run value missing", {0x04, 5, 0x04}, ErrorCode::BadFormat},
        {"only the end byte", {0}, ErrorCode::BadFormat},
    };
    for (const Case& c : cases) EXPECT_EQ(loadCode(packedFile(c.data)), c.expected) << c.what;
}

TEST(AsaHostile, PackedFramesAreAtMostTheRowBufferWide) {
    // Seven bits are left for a run's count, so 127 is the longest run. A row of 8192 pixels takes
    // 64 runs of 127, which is 8128, and one of 64.
    auto wideRow = [](int width) {
        Bytes data;
        for (int left = width; left > 0; left -= 127) {
            data.push_back(static_cast<uint8_t>(left < 127 ? left : 127));
            data.push_back(3);
        }
        data.push_back(0);
        return data;
    };
    // 8192 pixels is the widest packed row accepted, and one pixel more is refused although the
    // data is equally well formed.
    EXPECT_EQ(loadCode(packedFile(wideRow(8192), 8192, 1)), ErrorCode::Ok);
    EXPECT_EQ(loadCode(packedFile(wideRow(8193), 8193, 1)), ErrorCode::BadFormat);
}

TEST(AsaHostile, FramesAboveTheLargestPictureAreRefused) {
    auto indexed = [](int width, int height) {
        return oneFrameFile({0, 0, width, height, width, width * height},
                            Bytes(static_cast<size_t>(width * height), 1));
    };
    // Each row is a single run, so the width must stay below 128 or the byte would be read as a
    // literal count.
    auto packed = [](int width, int height) {
        Bytes data;
        for (int y = 0; y < height; ++y) data.insert(data.end(), {static_cast<uint8_t>(width), 4});
        data.push_back(0);
        return packedFile(data, width, height);
    };
    {
        const testing_support::ScopedLargestPicture limit(100);
        EXPECT_EQ(loadCode(indexed(10, 10)), ErrorCode::Ok);
        // The limit itself is allowed: 10 * 10 = 100 pixels pass, and 10 * 11 = 110 do not.
        EXPECT_EQ(loadCode(indexed(10, 11)), ErrorCode::LimitExceeded);
        EXPECT_EQ(loadCode(packed(10, 10)), ErrorCode::Ok);
        EXPECT_EQ(loadCode(packed(11, 10)), ErrorCode::LimitExceeded) << "a packed frame counts its unpacked pixels";
    }
    // A limit of 0 lets a picture of 10000 pixels through. It is set after the inner block has
    // ended, so the two limits do not overlap.
    const testing_support::ScopedLargestPicture none(0);
    EXPECT_EQ(loadCode(indexed(100, 100)), ErrorCode::Ok);
}

TEST(AsaHostile, ADamagedFourthFrameLeavesNothingOfTheFirstThree) {
    Bytes bytes = header8(4, 8);
    for (int i = 0; i < 3; ++i) appendFrame(bytes, {0, 0, 4, 2, 4, 8}, Bytes(8, static_cast<uint8_t>(i)));
    // The first row is good, and then a 0 stands where the second row should begin. The record and
    // its size of 5 are valid, so the error comes up only in the packed data, when three frames
    // have already been read.
    appendFrame(bytes, {6, 0, 4, 2, 4, 5}, {0x04, 5, 0x00, 5, 0});
    // The sanitizer build reports any frame pixels left behind.
    EXPECT_EQ(loadCode(bytes), ErrorCode::BadFormat);
}

// Every file of the corpus goes to the ASA reader whatever its name.
TEST(AsaHostile, CorpusFilesAreRefusedByTheAsaReader) {
    const std::filesystem::path dir = testing_support::corpusDir();
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus folder at " << dir;
    int refused = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        // The codec is built directly, without openAnimation, because the names in the corpus
        // would lead to other codecs or none. The open stream is handed over to it, and the test
        // does not close it.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        ErrorCode result = ErrorCode::Ok;
        { graphics::AsaCodec codec(path.c_str(), file, true, result); }
        // Either code is right: a file shorter than the header runs out while being read, and a
        // longer one shows the wrong magic.
        EXPECT_TRUE(result == ErrorCode::BadFormat || result == ErrorCode::ReadError)
            << path << ": " << graphics::errorMessage(result);
        ++refused;
    }
    // A nearly empty folder would let the loop pass without having tested much, so a minimum
    // number of files is required.
    EXPECT_GE(refused, 100) << "corpus folder: " << dir;
}

}  // namespace
}  // namespace palette8_test
