// Remap sets and the blend and tint table builders.
#include "graphics/colour/colour_remap.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {
namespace {

// 256 distinct colours: a spread over the cube, so every entry is its own nearest.
Palette distinctPalette() {
    Palette palette;
    // Bits 0 to 2 and 3 to 5 choose steps of 36, and the top two bits steps of 85. Entry 100
    // becomes (144, 144, 85): 4 * 36, 4 * 36 and 1 * 85. Each index has its own combination, so an
    // exact colour has one match.
    for (int i = 0; i < 256; ++i) {
        const ColourTriple c{static_cast<uint8_t>((i & 7) * 36), static_cast<uint8_t>(((i >> 3) & 7) * 36),
                             static_cast<uint8_t>((i >> 6) * 85)};
        palette.setColours(&c, i, 1);
    }
    return palette;
}

// A palette holding, at entry 100, the exact colour a builder is expected to produce
// and one probe colour at entry 200: the table entry for 200 must then be 100, also
// when the two colours are equal.
Palette probePalette(ColourTriple probe, ColourTriple expected) {
    Palette palette;
    const ColourTriple far{1, 254, 3};  // unlike every colour the cases produce
    for (int i = 0; i < 256; ++i) palette.setColours(&far, i, 1);
    // The expected colour takes the lower entry because a tie goes to the lowest index. With the
    // probe at 100 instead, a case with equal colours could not be told from one that was never
    // computed.
    palette.setColours(&expected, 100, 1);
    palette.setColours(&probe, 200, 1);
    return palette;
}

TEST(IdentityTable, EntryIIsI) {
    for (int i = 0; i < 256; ++i) ASSERT_EQ(identityTable[i], i);
}

TEST(ColorRemapSet, FreshSetMapsEveryPairToTheTarget) {
    ColorRemapSet set;
    set.init();
    for (int s = 0; s < 256; ++s) {
        // Compares addresses, not contents: entries without a table of their own share
        // identityTable.
        ASSERT_EQ(set.tables[s], identityTable) << "source " << s;
        EXPECT_EQ(set.ownTable(s), nullptr);
        for (int t = 0; t < 256; ++t) ASSERT_EQ(set.tables[s][t], t);
    }
}

// The block of source rows follows the entries the set hands out and takes
// back, and is withheld as soon as an entry was changed by hand.
TEST(ColorRemapSet, SourceRowsFollowTheEntries) {
    ColorRemapSet set;
    EXPECT_EQ(set.sourceRows(), nullptr) << "no block before the first own table";
    ASSERT_TRUE(set.ensureOwnTable(0));
    // The block starts with entry 1, so entry 0's own table lies outside it and does not bring it
    // into being.
    EXPECT_EQ(set.sourceRows(), nullptr) << "entry 0 has no row";
    ASSERT_TRUE(set.ensureOwnTable(5));
    ASSERT_TRUE(set.ensureOwnTable(255));
    const uint8_t* rows = set.sourceRows();
    ASSERT_NE(rows, nullptr);
    // Entry s sits at (s - 1) * 256, so entry 5 starts at byte 1024 and entry 255 at 254 * 256.
    EXPECT_EQ(set.tables[5], rows + 4 * 256);
    EXPECT_EQ(set.tables[255], rows + 254 * 256);
    const Palette palette = distinctPalette();
    // Gives entries 1 to 255 tables of their own. The block must neither move nor be withheld,
    // since each entry now points at its row.
    ASSERT_EQ(set.makeBlendSelf(1, 255, palette, 100), ErrorCode::Ok);
    ASSERT_EQ(set.sourceRows(), rows);
    for (int s = 1; s < 256; ++s) {
        ASSERT_EQ(std::memcmp(rows + (s - 1) * 256, set.tables[s], 256), 0) << "row of entry " << s;
    }
    for (int t = 0; t < 256; ++t) ASSERT_EQ(rows[255 * 256 + t], t) << "the last row is the identity";

    // Start and count: entries 10 to 29 go back to identityTable. Their rows must turn into the
    // identity as well, or code reading the block would still see the old blend.
    set.releaseTables(10, 20);
    ASSERT_EQ(set.sourceRows(), rows);
    for (int s = 10; s < 30; ++s) {
        ASSERT_EQ(set.tables[s], identityTable);
        ASSERT_EQ(std::memcmp(rows + (s - 1) * 256, identityTable, 256), 0) << "released row " << s;
    }

    // Entry 40 is outside the released range and still points at its row; the address is kept so
    // that it can be put back.
    const uint8_t* kept = set.tables[40];
    set.tables[40] = identityTable;
    EXPECT_EQ(set.sourceRows(), nullptr) << "an entry set to identityTable by hand";
    // Row 41 is part of the block, but it is the wrong place for entry 40, so being inside the
    // block is not enough.
    set.tables[40] = set.tables[41];
    EXPECT_EQ(set.sourceRows(), nullptr) << "an entry pointing at another row";
    set.tables[40] = kept;
    // Putting the pointer back makes the block available again, so the answer follows the entries
    // as they are now and no earlier refusal sticks.
    EXPECT_EQ(set.sourceRows(), rows);

    // init forgets own tables rather than freeing them: entry 0's goes first.
    set.releaseTables(0, 1);
    set.init();
    ASSERT_EQ(set.sourceRows(), rows);
    // Covers all 256 rows of 256 bytes; i % 256 is the target within a row.
    for (int i = 0; i < 256 * 256; ++i) ASSERT_EQ(rows[i], i % 256) << "init leaves every row the identity";
}

TEST(ColorRemapSet, EnsureOwnTableAllocatesOnceAndRebuildReusesIt) {
    ColorRemapSet set;
    ASSERT_TRUE(set.ensureOwnTable(7));
    const uint8_t* own = set.tables[7];
    EXPECT_NE(own, identityTable);
    // A second request for an entry that already has a table succeeds and leaves its address
    // alone.
    ASSERT_TRUE(set.ensureOwnTable(7));
    EXPECT_EQ(set.tables[7], own);
    const Palette palette = distinctPalette();
    // A range of one rebuilds entry 7 in place, so pointers taken before still lead to its current
    // table.
    ASSERT_EQ(set.makeBlendRange(7, 1, palette, ColourTriple{0, 0, 0}, 64, 64), ErrorCode::Ok);
    EXPECT_EQ(set.tables[7], own);
}

TEST(ColorRemapSet, ReleaseTablesStopsAtTheLastEntry) {
    ColorRemapSet set;
    for (int i = 240; i < 256; ++i) ASSERT_TRUE(set.ensureOwnTable(i));
    // 250 + 20 would end at 270; the release stops after entry 255, so six entries go back.
    set.releaseTables(250, 20);
    for (int i = 240; i < 250; ++i) EXPECT_NE(set.tables[i], identityTable) << "entry " << i;
    for (int i = 250; i < 256; ++i) EXPECT_EQ(set.tables[i], identityTable) << "entry " << i;
}

TEST(BlendTable, AlphaZeroMapsEachEntryToTheLowestIndexOfItsColour) {
    Palette palette = distinctPalette();
    uint8_t table[256];
    // With alpha 0 the target has no weight. Each colour comes out unchanged, and since all are
    // distinct each finds its own index.
    makeBlendTable(table, palette, ColourTriple{220, 180, 180}, 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);

    const ColourTriple repeated = palette.colours[3];
    // Entry 100 now repeats the colour of entry 3. Both must map to 3, the lower one, so 100 no
    // longer maps to itself.
    palette.setColours(&repeated, 100, 1);
    makeBlendTable(table, palette, ColourTriple{220, 180, 180}, 0);
    EXPECT_EQ(table[100], 3);
    EXPECT_EQ(table[3], 3);
}

// Each case puts the colour the arithmetic must give at entry 100 and looks up the probe.
struct BuilderCase {
    const char* name;
    ColourTriple probe;
    ColourTriple towards;
    int alpha;  // negative: a tint rather than a blend
    ColourTriple expected;
};

TEST(RemapBuilders, ExactArithmeticBeforeTheLookup) {
    // A blend weighs the target by alpha and the probe by 256 - alpha, adds 128 and shifts right
    // by 8. In the first row, 220 * 128 + 128 = 28288 gives 110. In the row with alpha 384, the
    // second component is 200 * 384 - 100 * 128 + 128 = 64128, which gives 250. A tint multiplies
    // the colour by the brightness and cuts off the fraction: 200 * 60 / 256 is 46.9, so 46.
    const BuilderCase cases[] = {
        {"black half way to (220,180,180)", {0, 0, 0}, {220, 180, 180}, 128, {110, 90, 90}},
        // (255 * 1 + 0 * 255 + 128) >> 8 = 1: the rounding constant shows.
        {"rounding of a small alpha", {0, 0, 0}, {255, 255, 255}, 1, {1, 1, 1}},
        {"alpha 256 reaches the target", {10, 20, 30}, {200, 100, 50}, 256, {200, 100, 50}},
        // 255 * 300 + 255 * -44 + 128 >> 8 = 255: the weights still sum to 256.
        {"white stays white with alpha 300", {255, 255, 255}, {255, 255, 255}, 300, {255, 255, 255}},
        {"alpha above 256 overshoots and caps", {0, 100, 200}, {255, 200, 100}, 384, {255, 250, 50}},
        // 255 * 384 + 128 >> 8 = 383: saturates at white; wrapped round it would be a mid grey.
        {"alpha 384 from black towards white saturates", {0, 0, 0}, {255, 255, 255}, 384, {255, 255, 255}},
        {"tint of white stays below the colour", {255, 255, 255}, {200, 100, 50}, -1, {199, 99, 49}},
        {"tint of black is black", {0, 0, 0}, {200, 100, 50}, -1, {0, 0, 0}},
        // brightness (30 + 60 + 90) * 256 / 768 = 60.
        {"tint of a grey-ish colour", {30, 60, 90}, {200, 100, 50}, -1, {46, 23, 11}},
    };
    for (const BuilderCase& c : cases) {
        const Palette palette = probePalette(c.probe, c.expected);
        uint8_t table[256];
        // The sign of alpha picks the builder; the -1 of the tint rows is never used in a
        // calculation.
        if (c.alpha >= 0) {
            makeBlendTable(table, palette, c.towards, c.alpha);
        } else {
            makeTintTable(table, palette, c.towards);
        }
        EXPECT_EQ(int{table[200]}, 100) << c.name << ": expected the colour (" << int(c.expected.blue) << ","
                                        << int(c.expected.green) << "," << int(c.expected.red) << ")";
    }
}

TEST(RemapBuilders, NegativeComponentsClampToZeroRatherThanWrap) {
    const Palette palette = probePalette(ColourTriple{10, 10, 10}, ColourTriple{0, 0, 0});
    uint8_t table[256];
    // Alpha -256 weighs the probe by 512 and the target by -256: 10 * 512 - 255 * 256 + 128 =
    // -60032, which is -235 after the shift. Clamped, that is 0; wrapped to a byte it would be 21.
    makeBlendTable(table, palette, ColourTriple{255, 255, 255}, -256);
    EXPECT_EQ(int{table[200]}, 100);
}

TEST(RemapBuilders, InverseTableIsUsedWhenPresent) {
    Palette palette = distinctPalette();
    // One entry for each 15-bit colour. Filling it with 42 makes a result taken from this table
    // easy to tell from a nearest-colour search.
    std::vector<uint8_t> inverse(32768, 42);
    inverse[toRgb555(ColourTriple{110, 90, 90})] = 17;
    // The palette is given a pointer into the vector, so the vector has to outlive its use.
    palette.inverse = inverse.data();
    uint8_t table[256];
    const ColourTriple black{0, 0, 0};
    palette.setColours(&black, 5, 1);
    makeBlendTable(table, palette, ColourTriple{220, 180, 180}, 128);
    // Entry 5 is now black, and black half way to the target is (110, 90, 90), the one cell that
    // holds 17.
    EXPECT_EQ(table[5], 17);
    // Entry 6 is (216, 0, 0) and blends to (218, 90, 90), which falls into another cell and so
    // yields the filler.
    EXPECT_EQ(table[6], 42);
}

TEST(BlendRange, AlphasSpreadEvenlyWithTruncation) {
    const Palette palette = distinctPalette();
    const ColourTriple target{200, 40, 120};
    ColorRemapSet set;
    ASSERT_EQ(set.makeBlendRange(0, 8, palette, target, 0, 179), ErrorCode::Ok);
    // Table i has alpha 179 * i / 7 with the fraction dropped: 25.57 gives 25, 127.86 gives 127,
    // and the last table reaches 179 exactly.
    const int alphas[8] = {0, 25, 51, 76, 102, 127, 153, 179};
    for (int i = 0; i < 8; ++i) {
        uint8_t expected[256];
        makeBlendTable(expected, palette, target, alphas[i]);
        EXPECT_EQ(std::memcmp(set.tables[i], expected, 256), 0) << "table " << i << " alpha " << alphas[i];
    }
    // Eight tables from 0 end at entry 7, so the next entry must still be the shared identity.
    EXPECT_EQ(set.tables[8], identityTable);
}

TEST(BlendRange, CountOneUsesAlphaFromAndDescendingRangesRoundTowardsZero) {
    const Palette palette = distinctPalette();
    const ColourTriple target{0, 255, 0};
    ColorRemapSet set;
    // With a single table the step would divide by count - 1 = 0, so the start value 90 is used
    // and 200 plays no part.
    ASSERT_EQ(set.makeBlendRange(50, 1, palette, target, 90, 200), ErrorCode::Ok);
    uint8_t expected[256];
    makeBlendTable(expected, palette, target, 90);
    EXPECT_EQ(std::memcmp(set.tables[50], expected, 256), 0);

    // 100 + (0 - 100) * 1 / 3 = 100 - 33 (not 100 - 34).
    ASSERT_EQ(set.makeBlendRange(60, 4, palette, target, 100, 0), ErrorCode::Ok);
    // Table 61 is the second of the range, i = 1, where the two ways of rounding a negative step
    // first differ.
    makeBlendTable(expected, palette, target, 67);
    EXPECT_EQ(std::memcmp(set.tables[61], expected, 256), 0);
}

TEST(BlendSelfAndTintRange, EachEntryUsesItsOwnColour) {
    const Palette palette = distinctPalette();
    ColorRemapSet set;
    // Covers entries 20 to 22, each blending towards its own palette colour and not towards one
    // shared target.
    ASSERT_EQ(set.makeBlendSelf(20, 3, palette, 96), ErrorCode::Ok);
    ASSERT_EQ(set.makeTintRange(100, 2, palette), ErrorCode::Ok);
    uint8_t expected[256];
    for (int e = 20; e < 23; ++e) {
        // The single-table builder with the entry's colour as target must give the same 256 bytes
        // as the range call.
        makeBlendTable(expected, palette, palette.colours[e], 96);
        EXPECT_EQ(std::memcmp(set.tables[e], expected, 256), 0) << "blend entry " << e;
    }
    for (int e = 100; e < 102; ++e) {
        makeTintTable(expected, palette, palette.colours[e]);
        EXPECT_EQ(std::memcmp(set.tables[e], expected, 256), 0) << "tint entry " << e;
    }
    // The neighbours 19, 23 and 102 show that neither range wrote past the entries it was given.
    EXPECT_EQ(set.tables[19], identityTable);
    EXPECT_EQ(set.tables[23], identityTable);
    EXPECT_EQ(set.tables[102], identityTable);
}

}  // namespace
}  // namespace graphics
