// RunPacker byte for byte: the packet rules, the 127 limits, zero splitting and
// the overflow that keeps a frame unpacked unless packing makes it shorter.
#include "graphics/anim/run_packer.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/run_decoder.h"

namespace {

using graphics::RunPacker;
using Bytes = std::vector<uint8_t>;

Bytes repeated(int n, uint8_t value) { return Bytes(static_cast<size_t>(n), value); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// n pixels that never repeat a neighbour: 1 2 1 2 ...
Bytes alternating(int n) {
    // Pixel i is 1 + i % 2, so pixel 127 is a 2. That is why the rest of a 130-pixel row, after a
    // full literal of 127, reads 2 1 2.
    Bytes out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(1 + i % 2));
    return out;
}

// One row packed into a roomy buffer, end byte included.
Bytes packRow(const Bytes& row, bool zeroSplitting) {
    // Twice the row plus 16 is more than the worst packing needs: lone pixels cost two bytes each,
    // so 0 1 0 2 0 takes 10 bytes and the end byte, against 26 here.
    Bytes out(row.size() * 2 + 16, 0xEE);
    RunPacker packer(out.data(), static_cast<int32_t>(out.size()), static_cast<int16_t>(row.size()), zeroSplitting);
    const int32_t length = packer.pack(row.data(), static_cast<int32_t>(row.size()), 1);
    // The returned length counts the end byte. On overflow it is 0, which leaves an empty vector
    // that matches no expected packing.
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string hex(const Bytes& bytes) {
    std::string s;
    // Two digits, a space and the terminating zero fill the four bytes exactly.
    char buf[4];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

// Two equal pixels may stay inside a literal, three end it: 1 2 2 3 packs to 84 01 02 02 03, while
// 1 2 3 3 3 4 becomes 82 01 02, then 03 03, then 01 04.
TEST(RunPacker, PacksRowsByteForByte) {
    struct Case {
        const char* what;
        Bytes row;
        // With splitting, zeros go into runs of their own, even a single one: 0 5 6 packs to 01 00
        // 82 05 06 instead of 83 00 05 06.
        bool zeroSplitting;
        Bytes packed;  // without the end byte
    };
    // A header below 0x80 is a run: the count, then one value. With the high bit set it is a
    // literal, and the low seven bits count the pixels that follow. So 5 5 5 5 7 gives 04 05 01
    // 07. A lone pixel may take either form at the same cost: before three equal pixels it is the
    // literal 81 01, at the end of a row the run 01 07.
    const Case cases[] = {
        {"run then lone pixel", {5, 5, 5, 5, 7}, false, {0x04, 0x05, 0x01, 0x07}},
        {"all different", {1, 2, 3}, false, {0x83, 1, 2, 3}},
        {"zero ends a literal", {1, 2, 0, 0}, true, {0x82, 1, 2, 0x02, 0}},
        {"zero kept in a literal without splitting", {1, 2, 0, 3}, false, {0x84, 1, 2, 0, 3}},
        {"lone zero is a run of one", {0, 5, 6}, true, {0x01, 0, 0x82, 5, 6}},
        {"lone zero starts a literal without splitting", {0, 5, 6}, false, {0x83, 0, 5, 6}},
        {"lone pixel before a zero",
         {5, 0, 6, 7, 0, 0, 8, 9},
         true,
         {0x01, 5, 0x01, 0, 0x82, 6, 7, 0x02, 0, 0x82, 8, 9}},
        {"lone zeros without splitting", {5, 0, 6, 7, 0, 0, 8, 9}, false, {0x88, 5, 0, 6, 7, 0, 0, 8, 9}},
        {"lone zero at the end", {4, 4, 7, 0}, true, {0x02, 4, 0x01, 7, 0x01, 0}},
        {"zeros between lone pixels", {0, 1, 0, 2, 0}, true, {0x01, 0, 0x01, 1, 0x01, 0, 0x01, 2, 0x01, 0}},
        {"three equal end a literal", {1, 2, 3, 3, 3, 4}, false, {0x82, 1, 2, 0x03, 3, 0x01, 4}},
        {"lone pixel then three equal", {1, 3, 3, 3}, false, {0x81, 1, 0x03, 3}},
        {"two equal stay in a literal", {1, 2, 2, 3}, false, {0x84, 1, 2, 2, 3}},
        {"a pair then a change", {4, 4, 1, 2}, false, {0x02, 4, 0x82, 1, 2}},
        {"single pixel", {9}, false, {0x01, 9}},
        {"run of 127 then 3", repeated(130, 9), false, {0x7F, 9, 0x03, 9}},
        {"run of exactly 127", repeated(127, 3), false, {0x7F, 3}},
        {"run of 128", repeated(128, 3), false, {0x7F, 3, 0x01, 3}},
        {"literal of 127 then the rest", alternating(130), false, concat({{0xFF}, alternating(127), {0x83, 2, 1, 2}})},
        {"literal of 128", alternating(128), false, concat({{0xFF}, alternating(127), {0x01, 2}})},
        {"zero run after a literal", {7, 8, 0, 0, 0, 9}, true, {0x82, 7, 8, 0x03, 0, 0x01, 9}},
    };
    for (const Case& c : cases) {
        Bytes expected = c.packed;
        // The end byte is a 0 after the last packet. It cannot be taken for a header, because a
        // packet's count is at least 1.
        expected.push_back(0);
        const Bytes got = packRow(c.row, c.zeroSplitting);
        EXPECT_EQ(got, expected) << c.what << ": expected " << hex(expected) << ", got " << hex(got);
    }
}

TEST(RunPacker, StepsFromRowToRowByThePitch) {
    // Two rows of 3 pixels in rows of 5 bytes; the last two bytes of each row
    // are not part of the picture.
    const Bytes rows = {4, 4, 4, 0xAA, 0xAA, 1, 2, 3, 0xBB, 0xBB};
    Bytes out(16, 0xEE);
    // The width of 3 goes to the constructor and the pitch of 5 to pack. Mixing them up would pull
    // AA bytes into the first row or start the second at byte 3 instead of 5. The end byte comes
    // once, after the last row.
    RunPacker packer(out.data(), static_cast<int32_t>(out.size()), 3, true);
    const int32_t length = packer.pack(rows.data(), 5, 2);
    out.resize(static_cast<size_t>(length));
    EXPECT_EQ(out, (Bytes{0x03, 4, 0x83, 1, 2, 3, 0}));
    EXPECT_FALSE(packer.overflow());
}

TEST(RunPacker, OverflowsUnlessThePackedDataEndsShorterThanTheBuffer) {
    struct Case {
        Bytes row;
        int32_t capacity;
        int32_t length;  // 0: overflow
    };
    const Case cases[] = {
        {{1, 2}, 2, 0},           // a literal of 3 bytes and the end byte do not fit 2
        {{5, 5, 5, 5}, 4, 3},     // 04 05 00: 3 bytes, shorter than 4
        {{5, 5, 5}, 3, 0},        // 03 05 00 would take all 3 bytes: not shorter
        {{5, 5, 5, 5, 7}, 5, 0},  // 04 05 01 07 00 is 5 bytes
        {{5, 5, 5, 5, 7}, 6, 5},
    };
    for (const Case& c : cases) {
        // Eight guard bytes follow the capacity the packer is told about. They must still hold
        // 0xEE afterwards, also when packing overflows.
        Bytes out(static_cast<size_t>(c.capacity) + 8, 0xEE);
        RunPacker packer(out.data(), c.capacity, static_cast<int16_t>(c.row.size()), true);
        EXPECT_EQ(packer.pack(c.row.data(), static_cast<int32_t>(c.row.size()), 1), c.length)
            << "row " << hex(c.row) << " capacity " << c.capacity;
        EXPECT_EQ(packer.overflow(), c.length == 0);
        for (size_t i = static_cast<size_t>(c.capacity); i < out.size(); ++i) {
            ASSERT_EQ(out[i], 0xEE) << "wrote past the buffer at " << i;
        }
    }
}

// Random rows rich in zeros and short repeats: with zero splitting no literal
// holds a 0, and either way the packed rows unpack to the rows that went in.
TEST(RunPacker, ZeroSplittingKeepsEveryZeroOutOfLiterals) {
    std::mt19937 rng(33);
    for (int round = 0; round < 2000; ++round) {
        // Widths from 1 to 300 reach past two full packets of 127, and up to 4 rows exercise the
        // row boundaries.
        const int width = 1 + static_cast<int>(rng() % 300), height = 1 + static_cast<int>(rng() % 4);
        Bytes rows(static_cast<size_t>(width * height));
        // About a third of the pixels are 0 and the others 1 to 3, so equal neighbours and zeros
        // next to literals come up often.
        for (uint8_t& p : rows) p = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(1 + rng() % 3);
        for (bool zeroSplitting : {false, true}) {
            Bytes out(rows.size() * 2 + 16, 0xEE);
            RunPacker packer(out.data(), static_cast<int32_t>(out.size()), static_cast<int16_t>(width), zeroSplitting);
            ASSERT_GT(packer.pack(rows.data(), width, static_cast<int16_t>(height)), 0);
            const uint8_t* p = out.data();
            // Walks the packets by hand before the decoder sees them. Packets stop at the end of a
            // row, so each row's counts add up to the width and the next row starts at a fresh
            // header.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width;) {
                    const uint8_t header = *p++;
                    const int count = header & 0x7F;
                    // A count of 0 would leave x where it is and the loop would not end.
                    ASSERT_GT(count, 0);
                    if (header & 0x80) {
                        for (int k = 0; k < count; ++k) {
                            ASSERT_FALSE(zeroSplitting && p[k] == 0)
                                << "a 0 in a literal at (" << x + k << ", " << y << "), round " << round;
                        }
                        // A literal is followed by count pixel bytes, a run by a single value
                        // byte.
                        p += count;
                    } else {
                        ++p;
                    }
                    x += count;
                }
            }
            ASSERT_EQ(*p, 0) << "end byte, round " << round;
            graphics::RunDecoder decoder{out.data(), static_cast<int16_t>(width), 0};
            // The rows hold only 0 to 3, so a pixel the decoder left out would still read 0xEE and
            // fail the compare.
            Bytes back(rows.size(), 0xEE);
            ASSERT_EQ(decoder.decodeRows(back.data(), width, height), height);
            ASSERT_EQ(back, rows) << "round " << round << ", zero splitting " << zeroSplitting;
        }
    }
}

}  // namespace
