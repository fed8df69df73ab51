// RunPacked8 decoding and the three packed draw paths: unclipped direct,
// generic, and clipped, which agree on zeros inside literals.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"
#include "graphics/core/run_decoder.h"

namespace palette8_test {
namespace {

using graphics::Canvas;
using graphics::Canvas8;
using graphics::Rect;
using graphics::RunDecoder;

// A control byte below 0x80 repeats the one value after it that many times, one with the top bit
// set is followed by as many literal bytes as its low seven bits say, and 0 ends the data. So 0x03
// 0x05 gives 5 5 5 and 0x82 0x00 0x07 gives 0 7, together a row of five.
TEST(RunDecoder, UnpacksFillAndLiteralRunsAndStopsAtTheEnd) {
    const std::vector<uint8_t> data = {0x03, 0x05, 0x82, 0x00, 0x07,        // row 0: 5 5 5 0 7
                                       0x02, 0x00, 0x83, 0x01, 0x00, 0x02,  // row 1: 0 0 1 0 2
                                       0x00};
    for (uint8_t skipZeroRuns : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "skipZeroRuns " << int(skipZeroRuns));
        RunDecoder decoder{data.data(), 5, skipZeroRuns};
        // Two rows of five take ten bytes; the last two stay 0xEE unless the decoder writes past
        // its row.
        std::vector<uint8_t> target(12, 0xEE);
        uint8_t* end = decoder.decodeRow(target.data());
        EXPECT_EQ(end, target.data() + 5);
        end = decoder.decodeRow(end);
        EXPECT_EQ(end, target.data() + 10);
        EXPECT_TRUE(decoder.atEnd());
        EXPECT_EQ(decoder.decodeRow(end), end) << "at the end nothing is written";
        const uint8_t zero = skipZeroRuns ? 0xEE : 0;
        // Zeros are skipped in literals as in fill runs.
        EXPECT_EQ(target, (std::vector<uint8_t>{5, 5, 5, zero, 7, zero, zero, 1, zero, 2, 0xEE, 0xEE}));
    }
}

// Packets of every length, literals full of zeros as other packers write them,
// in rows a pitch apart: decoded with and without skipping, through every
// kernel this CPU runs, they equal the pixels laid out one by one, zeros kept
// from the target when skipping, the bytes between rows untouched, and asking
// for more rows than the data holds stops at its end.
TEST(RunDecoder, RandomPacketsMatchPixelByPixel) {
    std::mt19937 rng(3301);
    for (int round = 0; round < 600; ++round) {
        const int width = 1 + static_cast<int>(rng() % 400);
        const int rows = 1 + static_cast<int>(rng() % 4);
        const int pitch = width + static_cast<int>(rng() % 9);
        std::vector<uint8_t> data, pixels;
        for (int row = 0; row < rows; ++row) {
            for (int left = width; left > 0;) {
                // The cap is picked at random from 127, the longest count seven bits can hold, and
                // 12, so long and short packets both occur. The minimum with left ends a packet at
                // the row's edge, so none runs on into the next row.
                const int count = std::min(left, 1 + static_cast<int>(rng() % (rng() % 2 ? 127 : 12)));
                auto pixel = [&] { return rng() % 5 < 2 ? uint8_t{0} : static_cast<uint8_t>(1 + rng() % 255); };
                if (rng() % 2) {
                    data.push_back(static_cast<uint8_t>(0x80 + count));
                    // emplace_back returns the byte just stored, so the packed data and the flat
                    // list of expected pixels get the same value. A fill run below stores it once
                    // in the data and count times in the pixels.
                    for (int k = 0; k < count; ++k) pixels.push_back(data.emplace_back(pixel()));
                } else {
                    data.push_back(static_cast<uint8_t>(count));
                    pixels.insert(pixels.end(), static_cast<size_t>(count), data.emplace_back(pixel()));
                }
                left -= count;
            }
        }
        data.push_back(0);
        // Half the time one row more than the data holds is asked for, yet the returned count must
        // still be rows.
        const int asked = rows + static_cast<int>(rng() % 2);
        for (uint8_t skipZeroRuns : {0, 1}) {
            // Random bytes fill the target, including the gaps between rows, the extra row that
            // may be asked for and eight bytes at the end. expected starts as the same bytes and
            // takes only the pixels that should land, so a stray write shows as a difference.
            std::vector<uint8_t> before(static_cast<size_t>(pitch * asked + 8)), expected;
            for (uint8_t& b : before) b = static_cast<uint8_t>(rng());
            expected = before;
            for (int row = 0; row < rows; ++row) {
                for (int i = 0; i < width; ++i) {
                    const uint8_t v = pixels[static_cast<size_t>(row * width + i)];
                    if (v != 0 || !skipZeroRuns) expected[static_cast<size_t>(row * pitch + i)] = v;
                }
            }
            // Where the CPU cannot run a kernel the loop skips it, so a pass there says nothing
            // about that kernel.
            for (graphics::RunKernel kernel : {graphics::RunKernel::Portable, graphics::RunKernel::Avx512}) {
                if (!graphics::runKernelAvailable(kernel)) continue;
                SCOPED_TRACE(testing::Message() << "round " << round << ", skipZeroRuns " << int(skipZeroRuns)
                                                << ", kernel " << int(kernel));
                std::vector<uint8_t> got = before;
                RunDecoder decoder{data.data(), static_cast<int16_t>(width), skipZeroRuns};
                ASSERT_EQ(decoder.decodeRowsWith(kernel, got.data(), pitch, asked), rows);
                ASSERT_EQ(got, expected);
                ASSERT_TRUE(decoder.atEnd());
                // The decoder has to stop on the closing 0 and not step over it; reading on from
                // behind it would leave the data.
                ASSERT_EQ(decoder.next, data.data() + data.size() - 1);
            }
            std::vector<uint8_t> got = before;
            RunDecoder decoder{data.data(), static_cast<int16_t>(width), skipZeroRuns};
            ASSERT_EQ(decoder.decodeRows(got.data(), pitch, asked), rows);
            ASSERT_EQ(got, expected) << "decodeRows, round " << round;
        }
    }
}

TEST(RunDecoder, SkipRowsStepsOverRowsAndStopsAtTheEnd) {
    // Rows of four: the literal 1 2 3 4, a fill of four 9s, then the fills 5 5 and 6 6. Skipping
    // has to follow the packets and not a fixed number of bytes, since the first row takes five
    // bytes and the second two.
    const std::vector<uint8_t> data = {0x84, 1, 2, 3, 4, 0x04, 9, 0x02, 5, 0x02, 6, 0};
    RunDecoder decoder{data.data(), 4, 0};
    decoder.skipRows(2);
    std::vector<uint8_t> row(4, 0xEE);
    decoder.decodeRow(row.data());
    EXPECT_EQ(row, (std::vector<uint8_t>{5, 5, 6, 6}));
    decoder = RunDecoder{data.data(), 4, 0};
    decoder.skipRows(10);
    EXPECT_TRUE(decoder.atEnd());
    EXPECT_EQ(decoder.next, data.data() + data.size() - 1);
}

// One row of 7 pixels: a literal that begins with a zero, a zero fill run, a fill run.
const std::vector<uint8_t> zeroLiteralRow = {0x83, 0x00, 0x04, 0x05, 0x02, 0x00, 0x02, 0x09, 0x00};

// The two clipped paths make the same call; they differ in whether the clip holds the whole image
// or cuts off its last column.
enum class Path { Direct, Generic, ClippedInside, ClippedAcrossEdge };

TEST(PackedPaths, ZerosInLiteralsAreTransparentOnEveryPath) {
    constexpr uint8_t E = 0xEE;
    struct Case {
        Path path;
        bool transparent;
        std::vector<uint8_t> expected;
    };
    // The image unpacks to 0 4 5 0 0 9 9 on a row of eight, so column 7 keeps 0xEE in each case.
    // An opaque draw writes the zeros, a transparent one leaves 0xEE in their place.
    const Case cases[] = {
        {Path::Direct, true, {E, 4, 5, E, E, 9, 9, E}},
        {Path::Direct, false, {0, 4, 5, 0, 0, 9, 9, E}},
        {Path::Generic, true, {E, 4, 5, E, E, 9, 9, E}},
        {Path::Generic, false, {0, 4, 5, 0, 0, 9, 9, E}},
        {Path::ClippedInside, true, {E, 4, 5, E, E, 9, 9, E}},  // wholly inside: the direct path
        {Path::ClippedInside, false, {0, 4, 5, 0, 0, 9, 9, E}},
        {Path::ClippedAcrossEdge, true, {E, 4, 5, E, E, 9, E, E}},
        {Path::ClippedAcrossEdge, false, {0, 4, 5, 0, 0, 9, E, E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << int(c.path) << ", transparent " << c.transparent);
        std::vector<uint8_t> data = zeroLiteralRow;
        const RasterInfo image = packedImage(data, 7, 1, c.transparent);
        Pixels p(PixelFormat::Indexed8, 8, 1, 0, E);
        Canvas8 direct(p.info);
        GenericCanvas8 generic(p.info);
        switch (c.path) {
            case Path::Direct: direct.drawRunPacked8(image, 0, 0); break;
            case Path::Generic: generic.drawRunPacked8(image, 0, 0); break;
            case Path::ClippedInside: direct.drawRunPacked8Clipped(image, 0, 0); break;
            case Path::ClippedAcrossEdge:
                // Columns 0 to 5 remain, so the second 9, at column 6, falls away.
                direct.clip.right = 6;
                direct.drawRunPacked8Clipped(image, 0, 0);
                break;
        }
        EXPECT_EQ(p.bytes, c.expected);
    }
}

// A 6 by 8 image whose row i is 10 * i + 1 .. 10 * i + 6, packed as literals.
struct RowNumbered {
    std::vector<uint8_t> data;
    RowNumbered() {
        std::vector<std::vector<uint8_t>> rows(8);
        for (int i = 0; i < 8; ++i) {
            // Each value tells its row and column and none is 0, so a shifted crop and a skipped
            // pixel both show: row 5, column 2 holds 53.
            for (int j = 0; j < 6; ++j) rows[i].push_back(static_cast<uint8_t>(10 * i + 1 + j));
        }
        data = packRows(rows, true);
    }
};

TEST(PackedClip, AboveLeftOfAndRightOfTheClip) {
    struct Case {
        const char* name;
        int x, y;
        int firstRow, firstColumn;  // of the image, drawn at the clip's corner
        int rows, columns;
    };
    // The clip takes columns 4 to 11 and rows 6 to 9. At x = 1 the image's columns 3 to 5 land on
    // 4 to 6; at y = 1 its first five rows lie above the clip and rows 5 to 7 land on 6 to 8.
    const Rect clip{4, 6, 12, 10};
    const Case cases[] = {
        {"5 rows above", 5, 1, 5, 0, 3, 6},  // rows 5 onwards start at clip.top
        {"left of", 1, 6, 0, 3, 4, 3},       // columns 3.. at clip.left
        {"right of", 9, 7, 0, 0, 3, 3},      // columns 0..2, then the clip ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowNumbered image;
        Pixels p(PixelFormat::Indexed8, 16, 16);
        Canvas8 canvas(p.info);
        canvas.clip = clip;
        canvas.drawRunPacked8Clipped(packedImage(image.data, 6, 8, true), c.x, c.y);
        const int left = std::max<int>(c.x, clip.left);
        const int top = std::max<int>(c.y, clip.top);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int i = y - top + c.firstRow;
                const int j = x - left + c.firstColumn;
                const bool drawn = x >= left && x < left + c.columns && y >= top && y < top + c.rows;
                ASSERT_EQ(p.at(x, y), drawn ? 10 * i + 1 + j : 0) << "pixel " << x << ", " << y;
            }
        }
    }
}

TEST(PackedPaths, RowsAfterTheEndOfTheDataAreNotDrawn) {
    // Two rows of data for an image that claims four.
    std::vector<uint8_t> data = {0x03, 0x04, 0x03, 0x05, 0x00};
    for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(testing::Message() << "path " << path);
        Pixels p(PixelFormat::Indexed8, 4, 5, 0, 0xEE);
        Canvas8 direct(p.info);
        GenericCanvas8 generic(p.info);
        const RasterInfo image = packedImage(data, 3, 4, false);
        if (path == 0) direct.drawRunPacked8(image, 0, 0);
        if (path == 1) generic.drawRunPacked8(image, 0, 0);
        if (path == 2) {
            // Cutting off the top row keeps the image from being wholly inside, so the clipped
            // call has to pass over row 0 before it draws row 1.
            direct.clip.top = 1;
            direct.drawRunPacked8Clipped(image, 0, 0);
        }
        for (int y = 0; y < 5; ++y) {
            // Row 0 holds 4s and row 1 holds 5s, hence 4 + y. Rows 2 and 3 are claimed without
            // data and row 4 lies below the image, so they keep 0xEE.
            const bool drawn = y < 2 && !(path == 2 && y == 0);
            EXPECT_EQ(p.at(0, y), drawn ? 4 + y : 0xEE) << "row " << y;
        }
    }
}

// One row of width pixels of value 3, packed in fill runs.
std::vector<uint8_t> filledRow(int width) {
    // A count has seven bits, so a wide row takes several fills: 300 pixels become 127, 127 and
    // 46. left then drops below zero, which ends the loop.
    std::vector<uint8_t> data;
    for (int left = width; left > 0; left -= 127) {
        data.push_back(static_cast<uint8_t>(std::min(left, 127)));
        data.push_back(3);
    }
    data.push_back(0);
    return data;
}

TEST(PackedPaths, ImagesWiderThanTheRowBufferAreRefused) {
    constexpr int tooWide = graphics::rowBufferSize + 1;
    std::vector<uint8_t> data = filledRow(tooWide);
    const RasterInfo image = packedImage(data, tooWide, 1, false);
    // The canvas is one pixel wider than the image, so an untouched canvas means the image was
    // refused for its own width and not for lack of room.
    Pixels p(PixelFormat::Indexed8, tooWide + 1, 1);
    Canvas8 direct(p.info);
    GenericCanvas8 generic(p.info);
    direct.drawRunPacked8(image, 0, 0);
    direct.drawRunPacked8Clipped(image, 0, 0);
    // Starting at -1 puts the image across the clip's left edge, so the refusal is also checked
    // where the row has to be cropped.
    direct.drawRunPacked8Clipped(image, -1, 0);
    generic.drawRunPacked8(image, 0, 0);
    EXPECT_EQ(p.bytes, std::vector<uint8_t>(tooWide + 1, 0));

    // A row as wide as the buffer goes through it on the clipped path.
    std::vector<uint8_t> fits = filledRow(graphics::rowBufferSize);
    // Column 0 of the image is cut off, so the other rowBufferSize - 1 pixels end at column
    // rowBufferSize - 2 and the next one stays 0.
    direct.drawRunPacked8Clipped(packedImage(fits, graphics::rowBufferSize, 1, false), -1, 0);
    EXPECT_EQ(p.at(graphics::rowBufferSize - 2, 0), 3);
    EXPECT_EQ(p.at(graphics::rowBufferSize - 1, 0), 0);
}

}  // namespace
}  // namespace palette8_test
