// Every texture run kernel this CPU runs, forced, against texels fetched one
// by one, on random textures (negative pitches too), runs and steps that keep
// every position inside the texture.
#include "graphics/canvas/texture_kernels.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(TextureKernels, EveryKernelMatchesTexelByTexel) {
    std::mt19937 rng(3305);
    // Both ends are included: in(1, 90) takes the draw modulo 90 and adds 1. high must be at least
    // low, or the modulus would be zero or wrap.
    auto in = [&rng](int64_t low, int64_t high) {
        return low + static_cast<int64_t>(rng() % static_cast<uint64_t>(high - low + 1));
    };
    for (TextureKernel kernel : {TextureKernel::Portable, TextureKernel::Avx2}) {
        // Skipped with a plain message, since GTEST_SKIP would end the whole test and with it the
        // kernels still to come.
        if (!textureKernelAvailable(kernel)) {
            std::printf("[ SKIPPED  ] kernel %d: not on this CPU\n", int(kernel));
            continue;
        }
        for (int round = 0; round < 3000; ++round) {
            SCOPED_TRACE(testing::Message() << "kernel " << int(kernel) << ", round " << round);
            // One round in eight may go wide and another may go tall; the other six stay within 90
            // by 90.
            const int width = static_cast<int>(in(1, round % 8 == 0 ? 700 : 90));
            const int height = static_cast<int>(in(1, round % 8 == 1 ? 500 : 90));
            const int rowBytes = width + static_cast<int>(in(0, 9));
            Bytes texture(static_cast<size_t>(rowBytes * height));
            for (uint8_t& b : texture) b = static_cast<uint8_t>(rng());
            // Half the textures run bottom-up, from their last row with a negative pitch.
            const bool upward = rng() % 2 == 0;
            const int16_t pitch = static_cast<int16_t>(upward ? -rowBytes : rowBytes);
            // With a negative pitch row 0 is the last row in memory, so adding v * pitch walks
            // back towards the start of the buffer and stays in it.
            const uint8_t* texels =
                upward ? texture.data() + static_cast<size_t>(rowBytes * (height - 1)) : texture.data();
            const int32_t count = static_cast<int32_t>(in(1, 300));
            // A texel is 256 units wide, so a width of 1 allows positions 0 to 255, all of them
            // texel 0.
            const int64_t lastU = int64_t{width} * 256 - 1, lastV = int64_t{height} * 256 - 1;
            auto axis = [&](int64_t last, Fixed& at, Fixed& by) {
                at = static_cast<Fixed>(in(0, last));
                // The step below is rounded towards zero, so the last pixel cannot pass end: from
                // 0 to 1000 in 4 pixels the step is 333 and the last position 999.
                const int64_t end = rng() % 4 == 0 ? at : in(0, last);  // some axes held still
                by = count > 1 ? static_cast<Fixed>((end - at) / (count - 1)) : static_cast<Fixed>(in(-900, 900));
            };
            TexCoord at, by;
            axis(lastU, at.u, by.u);
            axis(lastV, at.v, by.v);
            // The 20 spare bytes start out alike in both buffers, so a write past count shows in
            // the final comparison.
            Bytes expected(static_cast<size_t>(count) + 20, 0xEE), got = expected;
            for (int32_t k = 0; k < count; ++k) {
                const int64_t u = at.u + int64_t{k} * by.u, v = at.v + int64_t{k} * by.v;
                ASSERT_TRUE(u >= 0 && u <= lastU && v >= 0 && v <= lastV) << "the case leaves the texture";
                expected[static_cast<size_t>(k)] = texels[(v >> 8) * pitch + (u >> 8)];
            }
            // A kernel may stop before count and say how far it got. The loop below fills in the
            // rest by the reference formula, so the two buffers can be compared whole.
            const int32_t done = textureRun(kernel, got.data(), count, texels, pitch, at, by);
            ASSERT_GE(done, 0);
            ASSERT_LE(done, count);
            for (int32_t k = done; k < count; ++k) {
                const int64_t u = at.u + int64_t{k} * by.u, v = at.v + int64_t{k} * by.v;
                got[static_cast<size_t>(k)] = texels[(v >> 8) * pitch + (u >> 8)];
            }
            ASSERT_EQ(got, expected) << width << "x" << height << " pitch " << pitch << ", " << count
                                     << " pixels from (" << at.u << ", " << at.v << ") by (" << by.u << ", " << by.v
                                     << "), kernel did " << done;
        }
    }
}

}  // namespace
}  // namespace graphics
