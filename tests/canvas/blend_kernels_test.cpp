// Every blend kernel this CPU runs, forced, against the table pointers walked
// pixel by pixel, on random sets, sources, sizes and pitches; and Canvas8's
// drawBlended through a set changed by hand, which must not use the block.
#include "graphics/canvas/blend_kernels.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/canvas_fixtures.h"
#include "canvas/spans_fixtures.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// A set where about half the entries, 0 among them at times, have random tables.
void randomSet(std::mt19937& rng, ColorRemapSet& set) {
    for (int s = 0; s < 256; ++s) {
        if (rng() % 2 != 0) continue;
        ASSERT_TRUE(set.ensureOwnTable(s));
        uint8_t* table = set.ownTable(s);
        for (int t = 0; t < 256; ++t) table[t] = static_cast<uint8_t>(rng());
    }
}

TEST(BlendKernels, EveryKernelMatchesTheTablePointers) {
    std::mt19937 rng(3303);
    for (BlendKernel kernel : {BlendKernel::Portable, BlendKernel::Sse41}) {
        if (!blendKernelAvailable(kernel)) {
            std::printf("[ SKIPPED  ] kernel %d: not on this CPU\n", int(kernel));
            continue;
        }
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE(testing::Message() << "kernel " << int(kernel) << ", round " << round);
            ColorRemapSet set;
            randomSet(rng, set);
            ASSERT_TRUE(set.ensureOwnTable(1 + static_cast<int>(rng() % 255)));
            ASSERT_NE(set.sourceRows(), nullptr);
            const int32_t width = 1 + static_cast<int32_t>(rng() % 90), height = 1 + static_cast<int32_t>(rng() % 5);
            const int32_t sourcePitch = width + static_cast<int32_t>(rng() % 7);
            const int32_t targetPitch = width + static_cast<int32_t>(rng() % 40);
            Bytes source(static_cast<size_t>(sourcePitch * height)), target(static_cast<size_t>(targetPitch * height));
            const unsigned zeroShare = rng() % 4;
            for (uint8_t& b : source) b = rng() % 4 < zeroShare ? 0 : static_cast<uint8_t>(rng());
            for (uint8_t& b : target) b = static_cast<uint8_t>(rng());
            Bytes expected = target;
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    const uint8_t s = source[static_cast<size_t>(y * sourcePitch + x)];
                    uint8_t& t = expected[static_cast<size_t>(y * targetPitch + x)];
                    if (s != 0) t = set.tables[s][t];
                }
            }
            BlendRows draw;
            draw.target = target.data();
            draw.source = source.data();
            draw.targetPitch = targetPitch;
            draw.sourcePitch = sourcePitch;
            draw.width = width;
            draw.height = height;
            draw.rows = set.sourceRows();
            blendRows(kernel, draw);
            ASSERT_EQ(target, expected) << width << "x" << height;
        }
    }
}

// Drawn on Canvas8 and on the generic canvas from the same canvas bytes: the
// set as built (the block is used) and with an entry pointed by hand at a
// table outside the block (the pointers are followed), opaque and transparent.
TEST(BlendKernels, DrawBlendedMatchesTheGenericCanvas) {
    std::mt19937 rng(3304);
    ColorRemapSet set;
    randomSet(rng, set);
    ASSERT_TRUE(set.ensureOwnTable(9));
    uint8_t outside[256];
    for (uint8_t& b : outside) b = static_cast<uint8_t>(rng());
    const uint8_t* kept = set.tables[9];
    for (bool byHand : {false, true}) {
        set.tables[9] = byHand ? outside : kept;
        ASSERT_EQ(set.sourceRows() == nullptr, byHand);
        for (uint8_t transparent : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "by hand " << byHand << ", transparent " << int(transparent));
            spans_test::Pixels image(PixelFormat::Indexed8, 37, 6, transparent, 3);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 37; ++x) image.at(x, y) = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() % 12);
            }
            palette8_test::Pixels direct(PixelFormat::Indexed8, 48, 9, 0, 0),
                generic(PixelFormat::Indexed8, 48, 9, 0, 0);
            for (size_t i = 0; i < direct.bytes.size(); ++i)
                direct.bytes[i] = generic.bytes[i] = static_cast<uint8_t>(rng());
            const Bytes before = direct.bytes;
            Canvas8 directCanvas(direct.info);
            palette8_test::GenericCanvas8 genericCanvas(generic.info);
            directCanvas.drawImageBlended(image.info, 5, 2, set);
            genericCanvas.drawImageBlended(image.info, 5, 2, set);
            EXPECT_EQ(direct.bytes, generic.bytes);
            EXPECT_NE(direct.bytes, before);
        }
    }
    set.tables[9] = kept;
}

}  // namespace
}  // namespace graphics
