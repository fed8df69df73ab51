// Palette setters, 15-bit conversions and the nearest-colour search.
#include "graphics/core/palette.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

// Checks that a palette keeps its 24-bit and 15-bit tables in step, and that its linear search
// finds the closest entry. The searches start from this grey ramp, where entry i is grey i, so the
// expected index can be read straight from the colour.
Palette greyRamp() {
    ColourTriple greys[256];
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        greys[i] = ColourTriple{v, v, v};
    }
    Palette p;
    p.setColours(greys, 0, 256);
    return p;
}

TEST(Rgb555, ConversionsBothWays) {
    // The first component fills the low five bits and the third the high five: 255 / 8 gives 31,
    // and 8 / 8 gives 1 at bit 10, so 0x1F + 0x400 = 0x041F.
    static_assert(toRgb555(ColourTriple{255, 0, 8}) == 0x041F);
    static_assert(toRgb555(ColourTriple{7, 7, 7}) == 0);
    static_assert(toRgb555(ColourTriple{255, 255, 255}) == 0x7FFF);
    static_assert(fromRgb555(0x7FFF) == ColourTriple{248, 248, 248});
    static_assert(fromRgb555(0x041F) == ColourTriple{248, 0, 8});
    // This direction is lossless. The other one drops the low three bits of a component.
    for (int v = 0; v < 0x8000; ++v) {
        ASSERT_EQ(toRgb555(fromRgb555(static_cast<uint16_t>(v))), v);
    }
}

TEST(Palette, SettersKeepBothTablesInStep) {
    Palette p;
    const ColourTriple triples[2] = {{255, 0, 8}, {1, 2, 3}};
    p.setColours(triples, 10, 2);
    EXPECT_EQ(p.colours[10], triples[0]);
    EXPECT_EQ(p.colours555[10], 0x041F);
    EXPECT_EQ(p.colours555[11], 0);

    const uint16_t values[2] = {0x7FFF, 0x041F};
    // Entries 254 and 255 are the last two, so this write ends exactly at the table's end.
    EXPECT_EQ(p.setColours555(values, 254, 2), 0);
    EXPECT_EQ(p.colours[254], (ColourTriple{248, 248, 248}));
    EXPECT_EQ(p.colours[255], (ColourTriple{248, 0, 8}));
    EXPECT_EQ(p.colours555[255], 0x041F);
    EXPECT_EQ(p.inverse, nullptr);
}

TEST(Palette, NearestColour) {
    Palette p = greyRamp();
    const ColourTriple white{255, 255, 255};
    // With entry 255 of the ramp there are now three exact whites: 3, 7 and 255.
    p.setColours(&white, 3, 1);
    p.setColours(&white, 7, 1);
    EXPECT_EQ(p.nearestColour(white, 0, 255), 3) << "the lowest of equally close entries wins";
    EXPECT_EQ(p.nearestColour(white, 4, 255), 7);
    EXPECT_EQ(p.nearestColour(ColourTriple{100, 100, 100}, 0, 255), 100);
    // Both bounds are inclusive: 50 is the closest grey in 0 to 50.
    EXPECT_EQ(p.nearestColour(ColourTriple{100, 100, 100}, 0, 50), 50);
    // The first entry examined is taken even at the largest distance.
    const ColourTriple black{0, 0, 0};
    p.setColours(&black, 200, 1);
    EXPECT_EQ(p.nearestColour(white, 200, 200), 200);
    EXPECT_EQ(p.nearestColour(white, 5, 4), 0) << "an empty range gives 0";
    EXPECT_EQ(p.nearestColour(white, 255, 0), 0);
}

TEST(Palette, NearestColour555SearchesTheExpandedColour) {
    Palette p = greyRamp();
    // 0x7FFF expands to 248 grey, which entry 248 matches exactly.
    EXPECT_EQ(p.nearestColour555(0x7FFF, 0, 255), 248);
    EXPECT_EQ(p.nearestColour555(0x7FFF, 0, 100), 100);
    EXPECT_EQ(p.nearestColour555(0x7FFF, 9, 8), 0);
}

}  // namespace
}  // namespace graphics
