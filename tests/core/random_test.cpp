// The random sequence is the same in every process.
#include "graphics/core/random.h"

#include <gtest/gtest.h>

#include "graphics/core/service_reset.h"

namespace graphics {
namespace {

// Pins the first values of the random sequence, its restart after a reset and its range of 0 to
// 32767.
TEST(NextRandom, FixedSequenceFromAFreshStart) {
    resetRandomForTests();
    EXPECT_EQ(nextRandom(), 16838);
    EXPECT_EQ(nextRandom(), 5758);
    EXPECT_EQ(nextRandom(), 10113);
    resetRandomForTests();
    EXPECT_EQ(nextRandom(), 16838) << "the reset goes back to the start of the sequence";
}

TEST(NextRandom, StaysInRange) {
    resetRandomForTests();
    int32_t lowest = 32767;
    int32_t highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int32_t r = nextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // 100,000 draws give about three for each of the 32,768 values, so both ends should be
    // approached. The reset fixes the sequence, so the result does not vary between runs.
    EXPECT_LT(lowest, 10);
    EXPECT_GT(highest, 32757);
}

}  // namespace
}  // namespace graphics
