// Every loop that moves 32-bit pixels to 24 bits gives what the plain loop
// gives, at every row length around its steps and with alpha here and there.
#include "graphics/imagefiles/bgrx_rows.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(BgrxRows, EveryLoopMatchesThePlainOne) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const BgrxLoop loop : {BgrxLoop::Ssse3, BgrxLoop::Avx2}) {
        for (int count = 1; count <= 70; ++count) {
            for (const int clearEvery : {0, 7, 40}) {  // 0: every pixel opaque
                Bytes in(4 * static_cast<size_t>(count));
                for (size_t i = 0; i < in.size(); ++i) {
                    const bool alphaByte = i % 4 == 3;
                    const bool clear = clearEvery != 0 && (i / 4) % clearEvery == 3;
                    in[i] = static_cast<uint8_t>(alphaByte ? (clear ? byte(random) % 255 : 255) : byte(random));
                }
                for (const bool alpha : {false, true}) {
                    // One byte past the row shows any store that leaves it.
                    Bytes expected(3 * static_cast<size_t>(count) + 1, 0xA5);
                    Bytes got = expected;
                    uint8_t seenPlain = 0;
                    uint8_t seen = 0;
                    bgrxToBgrWith(BgrxLoop::Plain, in.data(), expected.data(), count, alpha, seenPlain);
                    const bool had = bgrxToBgrWith(loop, in.data(), got.data(), count, alpha, seen);
                    ASSERT_EQ(got, expected)
                        << "loop " << static_cast<int>(loop) << (had ? "" : " (not on this processor)") << ", " << count
                        << " pixels, alpha " << alpha << ", clear every " << clearEvery;
                    if (alpha) {
                        EXPECT_EQ(seen != 0, seenPlain != 0) << count;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace graphics
