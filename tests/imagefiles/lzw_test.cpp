// GIF's LZW code: hand-packed code streams decode as the format says, and our
// coder's output decodes back to its input for data that fills the table.
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/imagefiles/lzw_decoder.h"
#include "imagefiles/gif_bytes.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// Packs (code, bits) pairs least significant bit first.
Bytes packCodes(const std::vector<std::pair<unsigned, int>>& codes) {
    Bytes out;
    uint32_t buffer = 0;
    int count = 0;
    for (auto [code, bits] : codes) {
        // The new code goes in above the bits still waiting. At most 7 bits wait here, so the
        // codes of up to 10 bits used below fit the 32-bit buffer.
        buffer |= code << count;
        count += bits;
        // For the codes 4, 1, 2, 5 of three bits each, the third brings the count to 9 and sends
        // out 0x8C. One bit stays behind, and the last code makes the final byte 0x0A.
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            count -= 8;
        }
    }
    if (count > 0) out.push_back(static_cast<uint8_t>(buffer));
    return out;
}

// With code size 2 the roots are 0 to 3, clear is 4, end is 5 and the first new entry is 6. In the
// KwKwK case, 6 arrives while it is being made, so it is the previous string, 1, plus its own
// first pixel: 1 1. A failing stream must still report the pixels written before the bad code.
TEST(LzwDecoder, HandPackedStreams) {
    struct Case {
        const char* what;
        int codeSize;
        std::vector<std::pair<unsigned, int>> codes;
        Bytes expected;
        ErrorCode result;
    };
    const Case cases[] = {
        {"literals and the end code", 2, {{4, 3}, {1, 3}, {2, 3}, {5, 3}}, {1, 2}, ErrorCode::Ok},
        {"the entry being made (KwKwK)", 2, {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, {1, 1, 1}, ErrorCode::Ok},
        {"an entry made earlier", 2, {{4, 3}, {3, 3}, {0, 3}, {6, 3}, {5, 3}}, {3, 0, 3, 0}, ErrorCode::Ok},
        {"codes grow to 4 bits after entry 7",
         2,
         {{4, 3}, {1, 3}, {1, 3}, {1, 3}, {8, 4}, {5, 4}},
         {1, 1, 1, 1, 1},
         ErrorCode::Ok},
        {"a clear code in the middle", 2, {{4, 3}, {1, 3}, {4, 3}, {2, 3}, {5, 3}}, {1, 2}, ErrorCode::Ok},
        {"one-bit roots: clear 2, end 3", 1, {{2, 2}, {1, 2}, {0, 2}, {3, 2}}, {1, 0}, ErrorCode::Ok},
        {"no end code: the data end", 2, {{4, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 4}}, {3, 3, 3, 3}, ErrorCode::Ok},
        {"a code past the table", 2, {{4, 3}, {1, 3}, {7, 3}}, {1}, ErrorCode::BadFormat},
        {"a string code right after a clear", 2, {{4, 3}, {6, 3}}, {}, ErrorCode::BadFormat},
        {"code size 9 is not GIF", 9, {{0, 10}}, {}, ErrorCode::BadFormat},
    };
    // One decoder serves all the cases, so each call must start afresh, even after a stream that
    // failed.
    auto decoder = std::make_unique<LzwDecoder>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes data = packCodes(c.codes);
        Bytes out(16, 0xEE);
        size_t written = 0;
        EXPECT_EQ(decoder->decode(data.data(), data.size(), c.codeSize, out.data(), out.size(), written), c.result);
        ASSERT_EQ(written, c.expected.size());
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written)), c.expected);
    }
}

// The stream holds 1, then 1 1, then more, but there is room for two pixels. The second string is
// cut in the middle, and a full output counts as success, not as damage.
TEST(LzwDecoder, StopsWhereTheOutputIsFull) {
    const Bytes data = packCodes({{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 3}});
    Bytes out(2);
    size_t written = 0;
    auto decoder = std::make_unique<LzwDecoder>();
    EXPECT_EQ(decoder->decode(data.data(), data.size(), 2, out.data(), out.size(), written), ErrorCode::Ok);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(out, (Bytes{1, 1}));
}

// The generator has a fixed seed, so every run tests the same noise. Noise, one long run and a
// repeating cycle make the table fill with very different strings.
TEST(LzwCoder, WhatItCodesDecodesBackThroughFullTables) {
    std::mt19937 random(5);
    Bytes noise(300000), runs(300000, 7), cycle(100000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    for (size_t i = 0; i < cycle.size(); ++i) cycle[i] = static_cast<uint8_t>(i % 251);
    auto decoder = std::make_unique<LzwDecoder>();
    for (const Bytes* input : {&noise, &runs, &cycle}) {
        const Bytes blocks = testing_support::lzwBlocks(*input);
        // The first byte is the LZW code size, so the sub-blocks start at offset 1.
        ASSERT_EQ(blocks[0], 8);
        Bytes joined;  // the sub-blocks without their length bytes
        // Each step skips a length byte and the data it counts; a length of zero ends the chain.
        for (size_t at = 1; at < blocks.size() && blocks[at] != 0; at += 1 + blocks[at]) {
            ASSERT_LE(blocks[at], 255);
            joined.insert(joined.end(), blocks.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                          blocks.begin() + static_cast<std::ptrdiff_t>(at) + 1 + blocks[at]);
        }
        // The ten spare bytes let a decoder that writes too much show up in the written count,
        // where an exact fit would simply stop it.
        Bytes out(input->size() + 10);
        size_t written = 0;
        ASSERT_EQ(decoder->decode(joined.data(), joined.size(), 8, out.data(), out.size(), written), ErrorCode::Ok);
        ASSERT_EQ(written, input->size());
        out.resize(written);
        EXPECT_EQ(out, *input);
    }
}

}  // namespace
}  // namespace graphics
