// Every remap kernel this CPU runs, forced, against the byte loop on random
// tables, sources and lengths, opaque and transparent, in place too.
#include "graphics/canvas/remap_kernels.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

const char* nameOf(RemapKernel kernel) {
    switch (kernel) {
        case RemapKernel::Portable: return "portable";
        case RemapKernel::Avx512Vbmi: return "AVX-512 VBMI";
    }
    // Reached only for a value that matches neither enumerator, since both cases return.
    return "?";
}

// What the kernel did, with the byte loop finishing what it left.
void remapThrough(RemapKernel kernel, uint8_t* target, const uint8_t* source, int32_t n, bool transparent,
                  const uint8_t* table) {
    // The kernel returns how many leading pixels it has done, which may be fewer than n; the loop
    // takes over from there.
    int32_t i = remapBytes(kernel, target, source, n, transparent, table);
    // A failed assertion returns from this helper only, before the loop can index outside the row.
    // The calling test carries on to its own comparison.
    ASSERT_GE(i, 0);
    ASSERT_LE(i, n);
    for (; i < n; ++i) {
        if (source[i] != 0 || !transparent) target[i] = table[source[i]];
    }
}

TEST(RemapKernels, EveryKernelMatchesTheByteLoop) {
    // The fixed seed makes a failing round repeatable on the same machine.
    std::mt19937 rng(3302);
    for (RemapKernel kernel : {RemapKernel::Portable, RemapKernel::Avx512Vbmi}) {
        // Forcing a kernel whose instructions the CPU lacks would crash the test, so it is passed
        // over.
        if (!remapKernelAvailable(kernel)) {
            std::printf("[ SKIPPED  ] %s: not on this CPU\n", nameOf(kernel));
            continue;
        }
        SCOPED_TRACE(nameOf(kernel));
        for (int round = 0; round < 3000; ++round) {
            uint8_t table[256];
            for (uint8_t& t : table) t = static_cast<uint8_t>(rng());
            // Every fourth round allows up to 699 pixels, the others up to 139; a length of 0 can
            // occur.
            const int32_t n = static_cast<int32_t>(rng() % (round % 4 == 0 ? 700 : 140));
            const int offset = static_cast<int>(rng() % 64);  // unaligned starts
            // The bytes before offset and the 64 after the row are margins. Whole buffers are
            // compared, so a write outside the row fails the test.
            Bytes source(static_cast<size_t>(n + offset + 64)), target(source.size()), expected;
            const unsigned zeroShare = rng() % 4;  // none to three quarters
            for (uint8_t& b : source) b = rng() % 4 < zeroShare ? 0 : static_cast<uint8_t>(rng());
            for (uint8_t& b : target) b = static_cast<uint8_t>(rng());
            const bool transparent = rng() % 2 == 0;
            // Starting from a copy of the target means skipped pixels and margins are expected to
            // keep their old bytes.
            expected = target;
            for (int32_t i = 0; i < n; ++i) {
                const uint8_t v = source[static_cast<size_t>(offset + i)];
                if (v != 0 || !transparent) expected[static_cast<size_t>(offset + i)] = table[v];
            }
            remapThrough(kernel, target.data() + offset, source.data() + offset, n, transparent, table);
            ASSERT_EQ(target, expected) << "round " << round << ", " << n << " pixels, transparent " << transparent;

            // In place: the source is the target.
            Bytes inPlace = source, inPlaceExpected = source;
            // Opaque only: each byte is read once as an index and then overwritten, so a kernel
            // that read it again after storing would map it twice.
            for (int32_t i = 0; i < n; ++i) {
                uint8_t& b = inPlaceExpected[static_cast<size_t>(offset + i)];
                b = table[b];
            }
            remapThrough(kernel, inPlace.data() + offset, inPlace.data() + offset, n, false, table);
            ASSERT_EQ(inPlace, inPlaceExpected) << "in place, round " << round << ", " << n << " pixels";
        }
    }
}

TEST(RemapKernels, TheBestKernelIsAvailable) {
    EXPECT_TRUE(remapKernelAvailable(bestRemapKernel()));
    // The portable kernel must be there on every CPU, as the choice that is left when no other one
    // runs.
    EXPECT_TRUE(remapKernelAvailable(RemapKernel::Portable));
}

}  // namespace
}  // namespace graphics
