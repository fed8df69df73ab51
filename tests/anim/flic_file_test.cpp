// FLIC files built by the tests: header checks, frames as transparent overlays,
// each chunk type, the colour nearest to colour 0, and read-only access.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/flic_bytes.h"
#include "graphics/anim/animation_file.h"
#include "graphics/anim/flic_codec.h"
#include "support/largest_picture.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::AnimCodec;
using graphics::ErrorCode;
using graphics::FlicCodec;
using graphics::RasterImage;
using graphics::RasterInfo;
using testing_support::TempDir;

// Builds small FLIC files in memory, writes them to a temporary directory, and checks what the
// codec reports about them and draws from them. An Opened keeps the directory, the open result and
// the codec together, and its next() reads one frame per call, so the order of calls picks the
// frame under test. The tests assert the open result before they use the codec, because the
// pointer is null when opening fails. The palette and the substitute for index 0 are filled in as
// frames are read, so checks on them follow a next(). The last test goes through the whole-file
// loader and also tries writing.
constexpr int colour256 = 4, deltaFlc = 7, colour64 = 11, deltaFli = 12, black = 13, byteRun = 15, fliCopy = 16;

// A FLIC file opened through the codec table.
struct Opened {
    // Members are destroyed in reverse order, so declaring the directory first keeps it alive
    // until the codec reading a file inside it is gone.
    TempDir dir;
    ErrorCode result = ErrorCode::Ok;
    std::unique_ptr<AnimCodec> codec;

    // The default name ends in .flc even when the header has the FLI magic. The tests expect such
    // files to open, so the extension need not match the magic.
    explicit Opened(const Bytes& bytes, const char* name = "anim.flc") {
        const std::string path = dir.write(name, bytes);
        // A failed open leaves codec null and the reason in result. A constructor cannot use the
        // ASSERT macros, so each test has to check result itself.
        codec.reset(graphics::openAnimation(path.c_str(), true, result));
    }
    // Needs a non-null codec. The reference cast throws std::bad_cast if the codec table chose
    // another codec, so a wrong choice fails the test instead of reading foreign fields.
    FlicCodec& flic() { return dynamic_cast<FlicCodec&>(*codec); }

    // The next frame's pixels, row after row; empty on failure (result says why).
    std::vector<uint8_t> next(ErrorCode& frameResult) {
        RasterImage image;
        frameResult = codec->readFrameImage(image, nullptr);
        // Leaves before the image is inspected, since a failed read has no pixels to copy or free.
        if (frameResult != ErrorCode::Ok) return {};
        EXPECT_EQ(image.transparent, 1);
        EXPECT_EQ(image.palette, nullptr);
        EXPECT_EQ(image.format, graphics::PixelFormat::Indexed8);
        EXPECT_EQ(image.hotX, 0);
        // With nullptr passed as the buffer, the pixels are newly allocated and this caller must
        // free them, so they are copied into a vector first.
        std::vector<uint8_t> pixels(image.pixels, image.pixels + image.size);
        RasterInfo::freePixels(image.pixels);
        return pixels;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed read
    // still gives an empty vector, so a comparison with the expected picture fails as well.
    std::vector<uint8_t> next() {
        ErrorCode frameResult;
        std::vector<uint8_t> pixels = next(frameResult);
        EXPECT_EQ(frameResult, ErrorCode::Ok);
        return pixels;
    }
};

FlicHeader fli(int width, int height, int frames = 1) {
    FlicHeader h;
    h.width = width;
    h.height = height;
    h.frames = frames;
    return h;
}

// Differs from fli() in the three fields that depend on the file type: the magic, flags 3, and a
// speed counted in milliseconds rather than 1/70 second.
FlicHeader flc(int width, int height, int frames = 1) {
    FlicHeader h = fli(width, height, frames);
    h.magic = 0xAF12;
    h.flags = 3;
    h.speed = 70;
    return h;
}

// One frame with the grey palette (colour 0 black, so index 1 stands in for
// decoded 0) followed by the picture chunk.
Bytes greyFrame(int type, const Bytes& payload) { return frame({greyColours(), chunk(type, payload)}); }

// Opens a one-frame file for each header. Refused headers must leave no codec, while accepted ones
// must report their fields and still read a frame.
TEST(FlicHeader, FieldsAndChecks) {
    struct Case {
        const char* name;
        FlicHeader header;
        ErrorCode expected;
        int32_t frameTime;
    };
    FlicHeader flcGap = flc(4, 3);
    flcGap.gap = 40;  // the first frame offset is honoured
    FlicHeader flcFlags0 = flc(4, 3);
    flcFlags0.flags = 0;
    FlicHeader fliFlags3 = fli(4, 3);
    fliFlags3.flags = 3;
    FlicHeader depth0 = flc(4, 3);
    depth0.depth = 0;
    FlicHeader magic = fli(4, 3);
    magic.magic = 0xAF13;
    FlicHeader fliSpeed70 = fli(4, 3);
    fliSpeed70.speed = 70 | 0x10000;  // FLI reads 16 bits
    FlicHeader flcSlow = flc(4, 3);
    flcSlow.speed = 0xFFFFFFFF;
    FlicHeader offsetPastEnd = flc(4, 3);
    // Overrides the offset that flicHeader() would derive from the gap, pointing far beyond a file
    // of 144 bytes.
    offsetPastEnd.firstFrameOffset = 100000;
    // The expected frame times are in 1/256 second, rounded down: FLI speed 5 gives 5 * 256 / 70 =
    // 18, and FLC speed 70 gives 70 * 256 / 1000 = 17. The slowest FLC speed gives 1099511627,
    // which fits 32 bits although the product before the division does not. A width of 40000 is
    // refused as malformed, while 32767 by 32767 passes that check and fails on the picture size.
    // Three frames need 48 bytes of frame headers, but the file has 16 after its own header, so
    // opening already fails.
    const Case cases[] = {
        {"FLI speed 5", fli(4, 3), ErrorCode::Ok, 18},
        {"FLC speed 70", flc(4, 3), ErrorCode::Ok, 17},
        {"FLC with a gap before the first frame", flcGap, ErrorCode::Ok, 17},
        {"FLI speed 70 in 16 bits", fliSpeed70, ErrorCode::Ok, 256},
        {"FLC slowest speed", flcSlow, ErrorCode::Ok, 1099511627},
        {"FLC flags 0", flcFlags0, ErrorCode::BadFormat, 0},
        {"FLI flags 3", fliFlags3, ErrorCode::BadFormat, 0},
        {"depth 0", depth0, ErrorCode::BadFormat, 0},
        {"magic", magic, ErrorCode::BadFormat, 0},
        {"width 0", fli(0, 3), ErrorCode::BadFormat, 0},
        {"height 0", fli(4, 0), ErrorCode::BadFormat, 0},
        {"width 40000", fli(40000, 3), ErrorCode::BadFormat, 0},
        {"32767 by 32767", fli(32767, 32767), ErrorCode::LimitExceeded, 0},
        {"65535 frames", fli(4, 3, 65535), ErrorCode::BadFormat, 0},
        {"first frame past the end", offsetPastEnd, ErrorCode::ReadError, 0},
        {"more frames than the file holds", fli(4, 3, 3), ErrorCode::ReadError, 0},
    };
    for (const Case& c : cases) {
        // The single frame has no chunks, just its 16-byte header, so the outcome of opening
        // depends on the file header alone.
        Opened file(flicFile(c.header, {frame({})}));
        ASSERT_EQ(file.result, c.expected) << c.name;
        if (c.expected != ErrorCode::Ok) {
            EXPECT_EQ(file.codec, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(file.codec->frameTime, c.frameTime) << c.name;
        EXPECT_EQ(file.codec->width, 4);
        EXPECT_EQ(file.codec->height, 3);
        EXPECT_EQ(file.codec->bitDepth, 8);
        EXPECT_EQ(file.codec->frameCount, 1);
        EXPECT_EQ(file.codec->maxFrameSize, 12);
        // With the gap of 40 the first frame starts at 168. Without a gap it starts at 128,
        // directly after the header.
        EXPECT_EQ(file.flic().firstFrameOffset, 128 + c.header.gap) << c.name;
        EXPECT_EQ(file.next(), std::vector<uint8_t>(12, 0)) << c.name << ": an empty frame changes nothing";
    }
    {
        // The limit is inclusive: 4 by 3 is 12 pixels and is refused, 11 by 1 is exactly 11 and
        // opens. The braces end the limit's lifetime before the next check.
        testing_support::ScopedLargestPicture limit(11);
        EXPECT_EQ(Opened(flicFile(fli(4, 3), {frame({})})).result, ErrorCode::LimitExceeded);
        EXPECT_EQ(Opened(flicFile(fli(11, 1), {frame({})})).result, ErrorCode::Ok);
    }
    Bytes shortHeader = flicHeader(fli(4, 3));
    shortHeader.resize(100);
    EXPECT_EQ(Opened(shortHeader).result, ErrorCode::ReadError);
}

// The header counts 10 frames while the file holds 11, so the count, not the end of the file, must
// stop the reading.
TEST(FlicFrames, TenFramesThenLimitExceededAndRewindStartsOver) {
    std::vector<Bytes> frames;
    // Each frame is filled with its own number from 1 to 10, so a skipped or repeated frame shows
    // up in the pixels.
    for (int i = 0; i < 10; ++i) frames.push_back(frame({chunk(fliCopy, Bytes(12, static_cast<uint8_t>(i + 1)))}));
    frames.push_back(frame({chunk(fliCopy, Bytes(12, 99))}));  // the ring frame is not counted
    Opened file(flicFile(fli(4, 3, 10), frames), "spin.fli");
    ASSERT_EQ(file.result, ErrorCode::Ok);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(file.next(), std::vector<uint8_t>(12, static_cast<uint8_t>(i + 1)));
    ErrorCode eleventh;
    // The extra frame filled with 99 is intact, so reading it by mistake would return pixels here.
    EXPECT_TRUE(file.next(eleventh).empty());
    EXPECT_EQ(eleventh, ErrorCode::LimitExceeded);
    file.codec->rewindFrames();
    EXPECT_EQ(file.codec->frameIndex, 0);
    EXPECT_EQ(file.next(), std::vector<uint8_t>(12, 1));

    // A caller's buffer is filled instead of new memory.
    std::vector<uint8_t> buffer(12, 0xCC);
    RasterInfo into;
    // One frame was read since the rewind, so this is the second frame and the buffer must hold 2.
    // The memory stays the test's own, so freePixels must not be called on it.
    ASSERT_EQ(file.codec->readFrame(into, buffer.data()), ErrorCode::Ok);
    EXPECT_EQ(into.pixels, buffer.data());
    EXPECT_EQ(buffer, std::vector<uint8_t>(12, 2));
}

TEST(FlicColours, PacketsShiftsAndOnlyTheFirstColourChunk) {
    // The first packet sets entries 0 and 1. The second skips one entry from there, leaving 2
    // untouched, and sets entry 3.
    const Bytes colour64Chunk = chunk(colour64, colourPayload({{0, {{63, 0, 0}, {1, 2, 3}}}, {1, {{0, 0, 63}}}}));
    const Bytes later = chunk(colour256, colourPayload({{0, {{9, 9, 9}}}}));
    Opened file(flicFile(fli(4, 3, 2), {frame({colour64Chunk}), frame({later})}), "c.cel");
    ASSERT_EQ(file.result, ErrorCode::Ok);
    // Both frames are read before the palette is checked, so the second colour chunk has had its
    // chance to overwrite entry 0 with 9, 9, 9.
    file.next();
    file.next();
    ASSERT_NE(file.codec->palette, nullptr);
    const graphics::ColourTriple* c = file.codec->palette->colours;
    // A ColourTriple lists blue, green, red, the reverse of the file's order. The file's 1, 2, 3
    // therefore becomes 12, 8, 4 after the shift.
    EXPECT_EQ(c[0], (graphics::ColourTriple{0, 0, 252})) << "red 63 shifted left by 2";
    EXPECT_EQ(c[1], (graphics::ColourTriple{12, 8, 4}));
    EXPECT_EQ(c[2], (graphics::ColourTriple{0, 0, 0})) << "skipped by the second packet";
    EXPECT_EQ(c[3], (graphics::ColourTriple{252, 0, 0}));
    EXPECT_EQ(c[4], (graphics::ColourTriple{0, 0, 0}));
}

TEST(FlicColours, ColoursPastEntry255AreReadAndDropped) {
    // Skipping 255 aims the three colours at entries 255, 256 and 257, and the palette ends after
    // the first of them.
    ColourPacket all{255, {}, 3};
    all.rgb = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const Bytes colours = chunk(colour256, colourPayload({all}));
    Opened file(flicFile(fli(4, 3), {frame({colours, chunk(fliCopy, Bytes(12, 0))})}));
    ASSERT_EQ(file.result, ErrorCode::Ok);
    EXPECT_EQ(file.next(), std::vector<uint8_t>(12, 1)) << "colour 0 black, 1 nearest";
    EXPECT_EQ(file.codec->palette->colours[255], (graphics::ColourTriple{1, 1, 1}));
}

TEST(FlicColours, ZeroSubstituteIsTheLowestOfTheNearestToColourZero) {
    struct Case {
        const char* name;
        std::vector<ColourPacket> packets;
        int expected;
    };
    // The default colours are black: every entry ties with colour 0 unless set.
    ColourPacket brighter{0, {}, 0};
    // Colour 0 is given less blue than the rest, so no other entry equals it. A packet count of 0
    // stands for all 256 colours.
    for (int i = 0; i < 256; ++i) brighter.rgb.push_back({200, 200, static_cast<uint8_t>(i == 0 ? 0 : 50)});
    ColourPacket fiveBlack = brighter;
    fiveBlack.rgb[0] = {0, 0, 0};
    fiveBlack.rgb[5] = {0, 0, 0};
    // Entries 3 and 7 each differ from colour 0 by one step in one component. Setting 7 before 3
    // has no effect on the result: the lower index must win.
    ColourPacket tie = brighter;
    tie.rgb[0] = {10, 10, 10};
    tie.rgb[7] = {11, 10, 10};
    tie.rgb[3] = {10, 10, 9};
    const Case cases[] = {
        {"colour 5 black like colour 0", {fiveBlack}, 5},
        {"3 and 7 equally near", {tie}, 3},
        {"untouched entries are black", {{0, {{50, 50, 50}}}}, 1},
    };
    for (const Case& c : cases) {
        Opened file(flicFile(fli(4, 3), {frame({chunk(colour256, colourPayload(c.packets))})}));
        ASSERT_EQ(file.result, ErrorCode::Ok);
        // The value is worked out while the frame with the colour chunk is read, so it is still 0
        // after opening.
        EXPECT_EQ(file.flic().zeroSubstitute, 0) << "before any colour chunk";
        file.next();
        EXPECT_EQ(file.flic().zeroSubstitute, c.expected) << c.name;
    }
}

// The pictures each chunk gives on a 4 by 3 frame, with index 1 standing in
// for 0 from the file (grey palette) unless the frame has no colour chunk.
TEST(FlicPictures, EachChunkType) {
    // The expected pixels are one overlay, not an accumulated picture: 0 marks a pixel the frame
    // leaves transparent, while a 0 drawn by run, copy or delta data becomes 1 under the grey
    // palette. BLACK and the DELTA_FLC last-pixel byte are the exceptions and store a real 0.
    struct Case {
        const char* name;
        Bytes file;
        std::vector<uint8_t> expected;
    };
    // Count signs differ by chunk. In BYTE_RUN 2 repeats a byte and 0xFE copies two; in the delta
    // chunks 2 copies and 0xFE repeats, with DELTA_FLC counting two-byte words. DELTA_FLC words
    // with the top bits set are not packet counts: 0xFFFE skips two rows, and 0x8007 stores 7 in
    // the last pixel, followed by the real count. That pixel wins over packets: three words of 2,
    // 2 cover all five columns, yet the last one ends as 0. A repeat can also be cut inside a
    // word, as in 5, 6, 5.
    const std::vector<Case> cases = {
        {"BYTE_RUN runs of 0 store the substitute",
         flicFile(fli(4, 3), {greyFrame(byteRun, {0, 4, 0, 0, 2, 9, 0xFE, 0, 5, 0, 4, 7})}),
         {1, 1, 1, 1, 9, 9, 1, 5, 7, 7, 7, 7}},
        {"BYTE_RUN without colours keeps 0", flicFile(fli(4, 1), {frame({chunk(byteRun, {0, 4, 0})})}), {0, 0, 0, 0}},
        {"BYTE_RUN past the row end is dropped",
         flicFile(fli(4, 2), {greyFrame(byteRun, {0, 6, 3, 0, 0xFA, 1, 2, 3, 4, 5, 6})}),
         {3, 3, 3, 3, 1, 2, 3, 4}},
        {"BLACK stores 0", flicFile(fli(4, 3), {greyFrame(black, {})}), std::vector<uint8_t>(12, 0)},
        {"FLI_COPY replaces zeros",
         flicFile(fli(4, 3), {greyFrame(fliCopy, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0})}),
         {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
        {"the later picture chunk wins",
         flicFile(fli(4, 1),
                  {frame({chunk(fliCopy, {5, 5, 5, 5}), chunk(black, {}), chunk(byteRun, {0, 2, 8, 0xFE, 4, 6})})}),
         {8, 8, 4, 6}},
        {"unknown chunks are skipped",
         flicFile(fli(4, 1), {frame({chunk(18, {1, 2, 3}), chunk(fliCopy, {5, 6, 7, 8}), chunk(0x7777, {})})}),
         {5, 6, 7, 8}},
        {"DELTA_FLI skips a row, copies, repeats and skips pixels",
         flicFile(fli(4, 3), {greyFrame(deltaFli, {1, 0, 2, 0, 2, 1, 2, 0, 9, 0, 0xFE, 6, 1, 0, 0xFC, 0})}),
         {0, 0, 0, 0, 0, 1, 9, 6, 1, 1, 1, 1}},
        {"DELTA_FLI changed rows past the frame end",
         flicFile(fli(4, 2), {greyFrame(deltaFli, {1, 0, 9, 0, 1, 3, 1, 4})}),
         {0, 0, 0, 0, 0, 0, 0, 4}},
        {"DELTA_FLC copy and repeat words",
         flicFile(flc(6, 2), {greyFrame(deltaFlc, {1, 0, 2, 0, 1, 1, 0, 4, 0, 0xFF, 7, 8})}),
         {0, 1, 4, 7, 8, 0, 0, 0, 0, 0, 0, 0}},
        {"DELTA_FLC skip words",
         flicFile(flc(4, 4), {greyFrame(deltaFlc, {1, 0, 0xFE, 0xFF, 1, 0, 0, 0xFE, 3, 0})}),
         {0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 3, 1, 0, 0, 0, 0}},
        {"DELTA_FLC last pixel 7 and no packets",
         flicFile(flc(5, 1), {greyFrame(deltaFlc, {1, 0, 7, 0x80, 0, 0})}),
         {0, 0, 0, 0, 7}},
        {"DELTA_FLC last pixel 0 is not replaced",
         flicFile(flc(5, 1), {greyFrame(deltaFlc, {1, 0, 0, 0x80, 1, 0, 0, 0xFD, 2, 2})}),
         {2, 2, 2, 2, 0}},
        {"DELTA_FLC repeated words past the row end",
         flicFile(flc(3, 1), {greyFrame(deltaFlc, {1, 0, 1, 0, 0, 0x80, 5, 6})}),
         {5, 6, 5}},
    };
    // Each case has its own file and codec, so no palette or substitute carries over from one
    // picture to the next.
    for (const Case& c : cases) {
        Opened file(c.file);
        ASSERT_EQ(file.result, ErrorCode::Ok) << c.name;
        EXPECT_EQ(file.next(), c.expected) << c.name;
    }
}

// 0x80 is -128 as a signed byte, and its negation does not fit in a signed byte, so the count has
// to be widened before it is negated.
TEST(FlicPictures, ByteRunCount0x80Copies128Bytes) {
    Bytes payload = {0, 0x80};
    // Values 1 to 128 all differ and avoid 0, so a shifted or shortened copy is visible at the
    // first wrong column.
    for (int i = 0; i < 128; ++i) payload.push_back(static_cast<uint8_t>(i + 1));
    Opened file(flicFile(fli(128, 1), {frame({chunk(byteRun, payload)})}));
    ASSERT_EQ(file.result, ErrorCode::Ok);
    const std::vector<uint8_t> row = file.next();
    ASSERT_EQ(row.size(), 128u);
    for (int i = 0; i < 128; ++i) EXPECT_EQ(row[static_cast<size_t>(i)], i + 1);
}

TEST(FlicPictures, DeltaFliSkipping3RowsAndChanging2LeavesTheRestTransparent) {
    // Starts at row 3 and changes 2 rows. 0xF8 repeats a byte 8 times: row 3 is filled with 4,
    // while row 4 first skips a column, so the eighth 5 falls past the edge and is dropped.
    const Bytes payload = {3, 0, 2, 0, 1, 0, 0xF8, 4, 1, 1, 0xF8, 5};
    Opened file(flicFile(fli(8, 8), {greyFrame(deltaFli, payload)}));
    ASSERT_EQ(file.result, ErrorCode::Ok);
    const std::vector<uint8_t> pixels = file.next();
    for (int y = 0; y < 8; ++y) {
        const std::vector<uint8_t> row(pixels.begin() + 8 * y, pixels.begin() + 8 * y + 8);
        const std::vector<uint8_t> expected = y == 3   ? std::vector<uint8_t>(8, 4)
                                              : y == 4 ? std::vector<uint8_t>{0, 5, 5, 5, 5, 5, 5, 5}
                                                       : std::vector<uint8_t>(8, 0);
        EXPECT_EQ(row, expected) << "row " << y;
    }
}

TEST(FlicFile, LoadsAsTransparentFramesAndIsReadOnly) {
    TempDir dir;
    const std::string path =
        dir.write("two.fli", flicFile(fli(4, 1, 2), {greyFrame(fliCopy, {1, 2, 3, 4}), frame({})}));
    // Starts as an error so that the Ok checked below must come from the loader.
    ErrorCode result = ErrorCode::BadFormat;
    graphics::Palette* colours = nullptr;
    std::unique_ptr<graphics::ImageList> list(graphics::loadAnimation(path.c_str(), result, colours));
    // The loader hands the palette to the caller. Taking ownership before the first ASSERT frees
    // it even if the test returns early.
    std::unique_ptr<graphics::Palette> owned(colours);
    ASSERT_EQ(result, ErrorCode::Ok);
    ASSERT_EQ(list->capacity, 2);
    EXPECT_EQ(list->imageAt(1)->transparent, 1);
    // The second frame has no chunks, so its pixel is 0 and not the 4 of the frame before: frames
    // are not accumulated.
    EXPECT_EQ(list->imageAt(1)->pixels[3], 0);
    EXPECT_EQ(list->imageAt(0)->pixels[3], 4);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->colours[200], (graphics::ColourTriple{200, 200, 200}));

    std::FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // Constructed directly with false, which asks for writing. The constructor reports the refusal
    // through result, and both write calls below must refuse as well.
    FlicCodec writer(stream, false, result);
    EXPECT_EQ(result, ErrorCode::WriteError);
    RasterImage image;
    EXPECT_EQ(writer.writeFrameImage(image, true), ErrorCode::WriteError);
    EXPECT_EQ(writer.writeFrame(image, false), ErrorCode::WriteError);
}

}  // namespace
}  // namespace palette8_test
