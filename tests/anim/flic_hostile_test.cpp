// Broken FLIC files: every size and count is checked against what holds it, so
// each of these fails with a clear code on the frame it breaks, hands out no
// pixels and leaves nothing allocated.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/flic_bytes.h"
#include "graphics/anim/animation_file.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;

// Feeds the FLIC reader damaged frames and oversized counts and checks the error code, the pixels
// and the frame position afterwards. The first test puts a good frame before a broken one, so
// opening and the first read succeed and the second read has to fail, both through the codec and
// through the whole-file loader. The second test uses counts that are far too large but backed by
// enough chunk data, which must load with the excess dropped. Pictures are 4 by 2, so a full one
// is 8 bytes.
constexpr int colour256 = 4, deltaFlc = 7, deltaFli = 12, byteRun = 15, fliCopy = 16;

// The flags must follow the magic, 0 for FLI and 3 for FLC, or opening would already fail with
// BadFormat and no frame would be reached.
FlicHeader small(int magic = 0xAF11) {
    FlicHeader h;
    h.magic = magic;
    h.flags = magic == 0xAF11 ? 0 : 3;
    h.width = 4;
    h.height = 2;
    h.frames = 2;
    return h;
}

// A good first frame, so that the failure is the second frame's.
Bytes goodFrame() { return frame({chunk(fliCopy, Bytes(8, 3))}); }

// Overwrites four bytes with a little-endian size, so 2000 becomes D0 07 00 00. The bytes are
// taken by value, leaving the caller's frame intact for the next case. Offset 0 is the frame's
// size and offset 16, just after the frame header, that of its first chunk.
Bytes withSize(Bytes b, size_t at, int64_t size) {
    for (int i = 0; i < 4; ++i) b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(size >> (8 * i));
    return b;
}

TEST(FlicHostile, BrokenSecondFramesFailCleanly) {
    struct Case {
        const char* name;
        Bytes second;  // the second frame's bytes, to the end of the file
        ErrorCode expected;
    };
    // 30 bytes: a 16-byte frame header, a 6-byte chunk header and 8 pixels. The size cases sit
    // next to these limits: 15 is one below the frame header, 5 one below the chunk header, and 15
    // one above the 14 bytes left for the chunk.
    const Bytes copy = frame({chunk(fliCopy, Bytes(8, 3))});
    Bytes wrongMagic = copy;
    wrongMagic[4] = 0x00;
    wrongMagic[5] = 0xF1;
    Bytes tooManyChunks = copy;
    // Byte 6 is the low byte of the chunk count, which now claims a second chunk where the frame
    // ends.
    tooManyChunks[6] = 2;
    // The payload cases stop partway through what their counts promise. The DELTA_FLC one
    // announces two words, 4 bytes, and holds 3; the colour one announces two colours, 6 bytes,
    // and holds 3.
    const std::vector<Case> cases = {
        {"frame size below its header", withSize(copy, 0, 15), ErrorCode::BadFormat},
        {"frame size past the end of the file", withSize(copy, 0, 2000), ErrorCode::BadFormat},
        {"frame magic", wrongMagic, ErrorCode::BadFormat},
        {"frame header cut short", Bytes(copy.begin(), copy.begin() + 10), ErrorCode::ReadError},
        {"chunk size below its header", withSize(copy, 16, 5), ErrorCode::BadFormat},
        {"chunk size past the frame", withSize(copy, 16, 15), ErrorCode::BadFormat},
        {"more chunks than the frame holds", tooManyChunks, ErrorCode::BadFormat},
        {"FLI_COPY shorter than the picture", frame({chunk(fliCopy, Bytes(7, 3))}), ErrorCode::BadFormat},
        {"BYTE_RUN ends inside a row", frame({chunk(byteRun, {0, 2, 5, 0xFE, 1})}), ErrorCode::BadFormat},
        {"BYTE_RUN ends before the last row", frame({chunk(byteRun, {0, 4, 5})}), ErrorCode::BadFormat},
        {"DELTA_FLI without its counts", frame({chunk(deltaFli, {0, 0, 1})}), ErrorCode::BadFormat},
        {"DELTA_FLI packets past the chunk", frame({chunk(deltaFli, {0, 0, 1, 0, 3, 0, 5})}), ErrorCode::BadFormat},
        {"DELTA_FLC words past the chunk", frame({chunk(deltaFlc, {2, 0, 1, 0, 0, 2, 1, 2, 3})}), ErrorCode::BadFormat},
        {"DELTA_FLC last pixel without its count", frame({chunk(deltaFlc, {1, 0, 7, 0x80})}), ErrorCode::BadFormat},
        {"colour packets past the chunk", frame({chunk(colour256, {1, 0, 0, 2, 1, 2, 3})}), ErrorCode::BadFormat},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        // Each broken frame is tried under both magics with the same expected code, since the
        // chunk decoders do not depend on the file type.
        for (int magic : {0xAF11, 0xAF12}) {
            const Bytes file = flicFile(small(magic), {goodFrame(), c.second});
            const std::string path = dir.write(magic == 0xAF11 ? "broken.fli" : "broken.flc", file);
            ErrorCode result = ErrorCode::Ok;
            std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(path.c_str(), true, result));
            // Opening succeeds although the second frame is broken, because the damage is found
            // when that frame is read.
            ASSERT_EQ(result, ErrorCode::Ok) << c.name;
            graphics::RasterInfo first;
            ASSERT_EQ(codec->readFrame(first, nullptr), ErrorCode::Ok) << c.name;
            graphics::RasterInfo::freePixels(first.pixels);
            graphics::RasterInfo second;
            EXPECT_EQ(codec->readFrame(second, nullptr), c.expected) << c.name;
            EXPECT_EQ(second.pixels, nullptr) << c.name;
            // A failed read must not advance the position, which stays at 1 after the one good
            // frame.
            EXPECT_EQ(codec->frameIndex, 1) << c.name;
            // The loader gives no partial list: the good first frame is discarded and the same
            // error is reported.
            std::unique_ptr<graphics::ImageList> list(graphics::loadAnimation(path.c_str(), result));
            EXPECT_EQ(list, nullptr) << c.name;
            EXPECT_EQ(result, c.expected) << c.name;
        }
    }
}

// Counts that reach far past the frame are read against the chunk and dropped
// at the frame's edge, never written outside it.
TEST(FlicHostile, CountsPastTheFrameAreDroppedAtItsEdge) {
    // Claims 65535 rows, with 255 packets in the first. Each packet skips 255 columns and then
    // repeats 9 for 127 more, since 0x81 is -127, so the first skip already leaves the 4-pixel row
    // and nothing is drawn.
    Bytes deltaFliPayload = {0, 0, 0xFF, 0xFF, 255};
    for (int p = 0; p < 255; ++p) deltaFliPayload.insert(deltaFliPayload.end(), {255, 0x81, 9});
    deltaFliPayload.push_back(0);  // the second row: no packets; later rows are never read
    // 0x3FFF is the largest packet count whose top two bits are clear. Each packet moves 255 + 2 *
    // 127 = 509 columns, so the column passes 8 million by the end of the row and must not wrap
    // back into the picture.
    Bytes deltaFlcPayload = {0xFF, 0xFF, 0xFF, 0x3F};
    for (int p = 0; p < 0x3FFF; ++p) deltaFlcPayload.insert(deltaFlcPayload.end(), {255, 0x81, 1, 2});
    deltaFlcPayload.insert(deltaFlcPayload.end(), {0, 0});
    // 0xC000 is -16384 and skips that many rows of a 2-row picture. The last-pixel word after it
    // must not land on a row.
    const Bytes skipAll = {5, 0, 0x00, 0xC0, 0x00, 0x80, 0, 0};
    struct Case {
        const char* name;
        Bytes chunkBytes;
        std::vector<uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {"DELTA_FLI 65535 rows of 255 packets", chunk(deltaFli, deltaFliPayload), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"DELTA_FLC 16383 packets", chunk(deltaFlc, deltaFlcPayload), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"DELTA_FLC skipping 16384 rows", chunk(deltaFlc, skipAll), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"BYTE_RUN runs of 127 and copies of 128",
         chunk(byteRun,
               [] {
                   // The first row is a run of 127 sixes and the second a copy of 128 fours. Four
                   // pixels of each are kept, yet all 128 copied bytes must be present in the
                   // chunk.
                   Bytes b = {0, 127, 6, 0};
                   b.push_back(0x80);
                   b.insert(b.end(), 128, 4);
                   return b;
               }()),
         {6, 6, 6, 6, 4, 4, 4, 4}},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        // Byte 4 of a chunk is the low byte of its type, after the 4-byte size. It selects the FLC
        // magic for DELTA_FLC and the FLI magic otherwise.
        FlicHeader h = small(c.chunkBytes[4] == deltaFlc ? 0xAF12 : 0xAF11);
        // small() announces two frames, but this file holds one.
        h.frames = 1;
        const std::string path = dir.write("far.flc", flicFile(h, {frame({c.chunkBytes})}));
        ErrorCode result = ErrorCode::Ok;
        std::unique_ptr<graphics::ImageList> list(graphics::loadAnimation(path.c_str(), result));
        ASSERT_EQ(result, ErrorCode::Ok) << c.name;
        const graphics::RasterImage* image = list->imageAt(0);
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + image->size), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace palette8_test
