// The identity palette: static entries from the system, program colours in 10-245, clipping.
#include "graphics/display/identity_palette.h"

#include <climits>

#include <gtest/gtest.h>

#include "graphics/colour/window_colours.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/system_palette.h"
#include "platform/headless/headless_control.h"

namespace graphics {
namespace {

// Colour i is (blue i, green 255 - i, red i ^ 0x55), so each entry is recognisable.
std::vector<ColourTriple> numberedColours() {
    std::vector<ColourTriple> colours(256);
    for (int i = 0; i < 256; ++i) {
        // Entry 12, for example, is blue 12, green 243, red 89. Blue and green add up to 255, so
        // no entry is black, which the count of changed system entries further down relies on.
        colours[i] =
            ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x55)};
    }
    return colours;
}

// The flag is compared as well as the colour, because static entries are expected to carry flags
// of 0 and program entries PaletteNoCollapse.
bool holdsProgramColour(const platform::PaletteEntry& e, const ColourTriple& c) {
    return e.red == c.red && e.green == c.green && e.blue == c.blue && e.flags == platform::PaletteNoCollapse;
}

class IdentityPaletteTest : public ::testing::Test {
protected:
    // The object counts checked below are absolute numbers, so they depend on the backend being
    // reset before each test.
    void SetUp() override {
        platform::headless::reset();
        resetDisplayStateForTests();
    }
};

TEST_F(IdentityPaletteTest, StaticEntriesComeFromTheSystemAndTheRestFromTheTable) {
    std::vector<ColourTriple> colours = numberedColours();
    // Three different components show up a swap of red and blue: the triple is given as blue 1,
    // green 2, red 3 and must come out as red 3, green 2, blue 1.
    colours[12] = ColourTriple{1, 2, 3};
    IdentityPalette palette(colours.data());
    EXPECT_EQ(palette.logPalette.version, 0x300);
    EXPECT_EQ(palette.logPalette.count, 256);
    ASSERT_NE(palette.handle, nullptr);
    const platform::PaletteEntry* system = platform::headless::systemPalette();
    for (int i = 0; i < 256; ++i) {
        const platform::PaletteEntry& e = palette.logPalette.entries[i];
        // Ten entries at each end, 0-9 and 246-255, belong to the system, which leaves 236 for the
        // program.
        if (i < 10 || i >= 246) {
            EXPECT_TRUE(e.red == system[i].red && e.green == system[i].green && e.blue == system[i].blue &&
                        e.flags == 0)
                << "static entry " << i;
        } else {
            EXPECT_TRUE(holdsProgramColour(e, colours[i])) << "entry " << i;
        }
    }
    const platform::PaletteEntry& twelve = palette.logPalette.entries[12];
    EXPECT_EQ(twelve.red, 3);
    EXPECT_EQ(twelve.green, 2);
    EXPECT_EQ(twelve.blue, 1);
}

TEST_F(IdentityPaletteTest, SetEntriesClipsToTheFreeRange) {
    struct Case {
        int first;
        int count;
        int changedFirst;  // entries changedFirst..changedEnd-1 take the new colours
        int changedEnd;
    };
    // Clipping must not shift the source. For first 5 and count 10 the range 5-14 is cut to 10-14,
    // and entry 10 takes fresh[5]. For first -1000 and count 1100 entry 10 takes fresh[1010]. With
    // a count of INT_MAX, first + count does not fit in an int, yet the range must still end at
    // 245. Cases with 0, 0 expect no change at all.
    const Case cases[] = {
        {0, 256, 10, 246}, {5, 10, 10, 15},  {240, 20, 240, 246},    {250, 5, 0, 0},           {10, 0, 0, 0},
        {100, -3, 0, 0},   {-1000, 5, 0, 0}, {-1000, 1100, 10, 100}, {100, INT_MAX, 100, 246}, {245, 1, 245, 246},
        {9, 1, 0, 0}};
    const std::vector<ColourTriple> original(256, ColourTriple{7, 7, 7});
    // Long enough for the highest index read, fresh[1099]. The second component holds the index's
    // high byte, so triples 256 apart differ, and red 200 sets all of them apart from the original
    // 7, 7, 7.
    std::vector<ColourTriple> fresh(2000);
    for (size_t i = 0; i < fresh.size(); ++i) {
        fresh[i] = ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 200};
    }
    for (const Case& c : cases) {
        // A new palette for each case keeps one case's changes from hiding the next one's
        // mistakes.
        IdentityPalette palette(original.data());
        const platform::LogPalette before = palette.logPalette;
        palette.setEntries(fresh.data(), c.first, c.count);
        for (int i = 0; i < 256; ++i) {
            const platform::PaletteEntry& e = palette.logPalette.entries[i];
            if (i >= c.changedFirst && i < c.changedEnd) {
                // Each triple lands on the entry it was meant for.
                EXPECT_TRUE(holdsProgramColour(e, fresh[i - c.first]))
                    << "setEntries(" << c.first << ", " << c.count << ") entry " << i;
            } else {
                const platform::PaletteEntry& b = before.entries[i];
                EXPECT_TRUE(e.red == b.red && e.green == b.green && e.blue == b.blue && e.flags == b.flags)
                    << "setEntries(" << c.first << ", " << c.count << ") changed entry " << i;
            }
        }
    }
}

TEST_F(IdentityPaletteTest, GetEntriesWritesTriplesInsideTheTableAndAnswersEnd) {
    const std::vector<ColourTriple> colours = numberedColours();
    IdentityPalette palette(colours.data());
    std::vector<ColourTriple> out(300, ColourTriple{9, 9, 9});
    // The arguments are the first entry and the end, one past the last, and the output starts at
    // out[0] for the first entry whatever its number.
    EXPECT_EQ(palette.getEntries(out.data(), 20, 30), 30);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[i], colours[20 + i]) << "entry " << 20 + i;
    }
    EXPECT_EQ(out[10], (ColourTriple{9, 9, 9})) << "nothing past end";
    // A range reaching outside 0-255 writes only the entries that exist.
    std::vector<ColourTriple> wide(300, ColourTriple{9, 9, 9});
    // Entry i still lands at wide[i + 2], so wide[0] stands for entry -2 and wide[258] for entry
    // 256, and both keep their filler. The answer is the end as passed in, 260, not the clipped
    // 256.
    EXPECT_EQ(palette.getEntries(wide.data(), -2, 260), 260);
    EXPECT_EQ(wide[0], (ColourTriple{9, 9, 9}));
    EXPECT_EQ(wide[2 + 100], colours[100]);
    EXPECT_EQ(wide[2 + 256], (ColourTriple{9, 9, 9}));
}

TEST_F(IdentityPaletteTest, PaletteTheSystemCannotMakeLeavesTheHandleNull) {
    // Has to be set before the constructor runs, since that is where the handle is created. The
    // colour table is filled in all the same, and destroy must cope with the null handle.
    platform::headless::failNext(platform::Operation::CreatePalette);
    const std::vector<ColourTriple> colours = numberedColours();
    IdentityPalette palette(colours.data());
    EXPECT_EQ(palette.handle, nullptr);
    EXPECT_TRUE(holdsProgramColour(palette.logPalette.entries[50], colours[50]));
    palette.destroy();
}

TEST_F(IdentityPaletteTest, DestroyDeletesTheHandle) {
    const std::vector<ColourTriple> colours = numberedColours();
    IdentityPalette palette(colours.data());
    EXPECT_EQ(platform::headless::liveObjects().palettes, 1);
    palette.destroy();
    EXPECT_EQ(palette.handle, nullptr);
    EXPECT_EQ(platform::headless::liveObjects().palettes, 0);
    // The handle is already null here, so a second call must find nothing to delete.
    palette.destroy();
    EXPECT_EQ(platform::headless::liveObjects().contexts, 0) << "the screen context was released";
}

TEST_F(IdentityPaletteTest, AfterClearingTheIdentityPaletteLandsOnTheSameSystemEntries) {
    // This pointer is read again after the palette changes, so it shows the current entries; the
    // two static entries are copied out to keep their old values.
    const platform::PaletteEntry* system = platform::headless::systemPalette();
    const platform::PaletteEntry lowStatic = system[7];
    const platform::PaletteEntry highStatic = system[250];
    clearSystemPalette();
    for (int i = 10; i < 246; ++i) {
        ASSERT_TRUE(system[i].red == 0 && system[i].green == 0 && system[i].blue == 0) << "entry " << i;
    }
    EXPECT_EQ(system[7].green, lowStatic.green);
    EXPECT_EQ(system[250].green, highStatic.green);
    EXPECT_EQ(platform::headless::liveObjects().palettes, 0) << "the black palette is deleted";
    EXPECT_EQ(platform::headless::liveObjects().contexts, 0);

    const std::vector<ColourTriple> colours = numberedColours();
    IdentityPalette palette(colours.data());
    platform::DeviceContext* screen = platform::getDC(nullptr);
    platform::selectPalette(screen, palette.handle);
    // The answer is the number of system entries that changed. Entries 10-245 were just made black
    // and none of the new colours is black, so all 236 change.
    EXPECT_EQ(platform::realizePalette(screen), 236) << "no numbered colour is black";
    for (int i = 10; i < 246; ++i) {
        EXPECT_TRUE(system[i].red == colours[i].red && system[i].green == colours[i].green &&
                    system[i].blue == colours[i].blue)
            << "system entry " << i;
    }
    EXPECT_EQ(platform::realizePalette(screen), 0) << "realising an unchanged palette changes nothing";
    platform::releaseDC(nullptr, screen);
}

// This fixture makes no window. The answer is then 0 and not the end, 256, and the buffer keeps
// its contents; the last call has only to return.
TEST_F(IdentityPaletteTest, WindowColoursWithoutAWindowDoNothing) {
    std::vector<ColourTriple> out(256, ColourTriple{4, 5, 6});
    EXPECT_EQ(getWindowColours(out.data(), 0, 256), 0);
    EXPECT_EQ(out[100], (ColourTriple{4, 5, 6}));
    setWindowColours(out.data(), 0, 256);
}

}  // namespace
}  // namespace graphics
