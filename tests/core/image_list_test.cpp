// ImageList: slot growth, deep and shallow ownership, release and replacement.
#include "graphics/core/image_list.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "support/failing_allocation.h"

namespace graphics {
namespace {

// An image over new pixel memory filled with a pattern, pitch wider than its rows.
RasterImage patternImage(int16_t width, int16_t height, int16_t pitch, uint8_t seed) {
    // The null pointer makes the constructor allocate. The image does not free its pixels itself:
    // they belong to the caller until a shallow setImage hands them to a list.
    RasterImage image(nullptr, PixelFormat::Indexed8, 0, width, height, pitch);
    for (int32_t i = 0; i < image.size; ++i) {
        image.pixels[i] = static_cast<uint8_t>(seed + i);
    }
    return image;
}

// Goes through imageAt for each slot below the capacity, so tests can compare the whole occupancy
// and notice an image in a wrong slot.
std::vector<int> occupiedSlots(const ImageList& list) {
    std::vector<int> slots;
    for (int i = 0; i < list.capacity; ++i) {
        if (list.imageAt(i) != nullptr) slots.push_back(i);
    }
    return slots;
}

TEST(ImageList, StartsWithTheRequestedEmptySlots) {
    ImageList list(16);
    EXPECT_EQ(list.capacity, 16);
    EXPECT_TRUE(occupiedSlots(list).empty());
    // The indexes just outside both ends answer null, so callers may probe without checking the
    // capacity first.
    EXPECT_EQ(list.imageAt(-1), nullptr);
    EXPECT_EQ(list.imageAt(16), nullptr);
    ImageList empty;
    EXPECT_EQ(empty.capacity, 0);
    EXPECT_EQ(empty.imageAt(0), nullptr);
}

TEST(ImageList, GrowsInStepsOfSixteen) {
    struct Case {
        int16_t initial;
        int index;
        int16_t expected;
    };
    // Growth adds steps of 16 to the present capacity and does not round to multiples of 16. From
    // 5, index 37 needs 38 slots: 5 + 32 = 37 is one short, so the result is 53.
    const Case cases[] = {
        {16, 20, 32}, {16, 15, 16}, {16, 16, 32}, {0, 0, 16}, {0, 47, 48}, {5, 5, 21}, {5, 37, 53},
    };
    for (const Case& c : cases) {
        ImageList list(c.initial);
        RasterImage image = patternImage(2, 2, 0, 1);
        ASSERT_EQ(list.setImage(image, false, c.index), ErrorCode::Ok);
        EXPECT_EQ(list.capacity, c.expected) << "capacity " << c.initial << ", index " << c.index;
        EXPECT_EQ(occupiedSlots(list), std::vector<int>{c.index}) << "capacity " << c.initial;
    }
}

TEST(ImageList, GrowingKeepsTheImagesAlreadyThere) {
    ImageList list(16);
    ASSERT_EQ(list.setImage(patternImage(2, 2, 0, 1), false, 3), ErrorCode::Ok);
    RasterImage* third = list.imageAt(3);
    ASSERT_EQ(list.setImage(patternImage(2, 2, 0, 9), false, 20), ErrorCode::Ok);
    EXPECT_EQ(list.capacity, 32);
    // The same address, not just equal content: pointers from imageAt must survive growth.
    EXPECT_EQ(list.imageAt(3), third);
    EXPECT_EQ(occupiedSlots(list), (std::vector<int>{3, 20}));
}

TEST(ImageList, GrowToRefusesIndexesBeyondSixteenBitCapacity) {
    ImageList list;
    EXPECT_EQ(list.growTo(-1), ErrorCode::LimitExceeded);
    // Index 32767 needs at least 32768 slots, one more than int16_t can hold. Index 32751 is the
    // last that fits from an empty list, since 2047 steps of 16 give 32752.
    EXPECT_EQ(list.growTo(32767), ErrorCode::LimitExceeded);
    EXPECT_EQ(list.capacity, 0);
    EXPECT_EQ(list.growTo(32751), ErrorCode::Ok);
    EXPECT_EQ(list.capacity, 32752);
    RasterImage image = patternImage(1, 1, 0, 0);
    EXPECT_EQ(list.setImage(image, true, -1), ErrorCode::LimitExceeded);
    // The refused call took nothing over, so the pixels are still the test's to free.
    RasterInfo::freePixels(image.pixels);
}

TEST(ImageList, DeepCopyOwnsTightPixelsAndKeepsHotSpotAndPalette) {
    Palette palette;
    RasterImage source = patternImage(5, 3, 8, 40);
    source.hotX = 2;
    source.hotY = 1;
    source.transparent = 1;
    source.palette = &palette;
    std::vector<uint8_t> expectedRows;
    // Collects five bytes of each eight-byte row, starting at 40, 48 and 56, so padding copied by
    // mistake would show in the comparison.
    for (int y = 0; y < 3; ++y) {
        expectedRows.insert(expectedRows.end(), source.pixels + y * 8, source.pixels + y * 8 + 5);
    }

    ImageList list(4);
    ASSERT_EQ(list.setImage(source, true, 1), ErrorCode::Ok);
    // The copy must not depend on the source's memory.
    RasterInfo::freePixels(source.pixels);

    const RasterImage* copy = list.imageAt(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width, 5);
    EXPECT_EQ(copy->height, 3);
    EXPECT_EQ(copy->pitch, 5);
    EXPECT_EQ(copy->size, 15);
    EXPECT_EQ(copy->hotX, 2);
    EXPECT_EQ(copy->hotY, 1);
    EXPECT_EQ(copy->transparent, 1);
    // The address is compared: even a deep copy shares the palette, which must therefore outlive
    // the list.
    EXPECT_EQ(copy->palette, &palette);
    EXPECT_EQ(std::vector<uint8_t>(copy->pixels, copy->pixels + 15), expectedRows);
}

TEST(ImageList, ShallowSetTakesOverThePixelMemory) {
    RasterImage source = patternImage(4, 4, 6, 3);
    source.hotX = 3;
    {
        // The inner scope ends the list's life inside the test. After it source.pixels points to
        // freed memory and must not be used.
        ImageList list(2);
        ASSERT_EQ(list.setImage(source, false, 0), ErrorCode::Ok);
        const RasterImage* entry = list.imageAt(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry, &source);
        EXPECT_EQ(entry->pixels, source.pixels);
        EXPECT_EQ(entry->pitch, 6);
        EXPECT_EQ(entry->hotX, 3);
        // Destroying the list frees source's pixels; a leak or a double free
        // shows under the sanitizers.
    }
}

TEST(ImageList, ReleaseFreesTheImageAndEmptiesTheSlot) {
    ImageList list(2);
    ASSERT_EQ(list.setImage(patternImage(3, 3, 0, 0), false, 1), ErrorCode::Ok);
    list.releaseImage(1);
    EXPECT_EQ(list.imageAt(1), nullptr);
    // Releasing an empty slot, or an index outside the list, does nothing, so callers need not
    // check first.
    list.releaseImage(1);
    list.releaseImage(0);
    list.releaseImage(-1);
    list.releaseImage(99);
    EXPECT_EQ(list.capacity, 2);
}

TEST(ImageList, OverwritingASlotFreesWhatItHeld) {
    ImageList list(1);
    ASSERT_EQ(list.setImage(patternImage(3, 3, 0, 0), false, 0), ErrorCode::Ok);
    const RasterImage second = patternImage(2, 1, 0, 7);
    ASSERT_EQ(list.setImage(second, false, 0), ErrorCode::Ok);
    EXPECT_EQ(list.imageAt(0)->pixels, second.pixels);
    // The source's pixels are the very ones the slot holds, so they must be copied before the old
    // entry is freed. From here on second.pixels is no longer valid.
    ASSERT_EQ(list.setImage(second, true, 0), ErrorCode::Ok);
    // The deep copy replaced the shallow entry, which took second's memory with it.
    EXPECT_NE(list.imageAt(0)->pixels, nullptr);
    EXPECT_EQ(list.imageAt(0)->width, 2);
}

TEST(ImageList, SettingASlotFromItsOwnEntryKeepsThePixels) {
    ImageList list(1);
    ASSERT_EQ(list.setImage(patternImage(4, 2, 0, 20), false, 0), ErrorCode::Ok);
    // The source is the slot's own entry. Freeing the old contents first would destroy what is
    // being stored; byte 7 must still be 20 + 7 = 27.
    ASSERT_EQ(list.setImage(*list.imageAt(0), false, 0), ErrorCode::Ok);
    EXPECT_EQ(list.imageAt(0)->pixels[7], 27);
    ASSERT_EQ(list.setImage(*list.imageAt(0), true, 0), ErrorCode::Ok);
    EXPECT_EQ(list.imageAt(0)->pixels[7], 27);
    // Index 5 makes the one-slot list grow while the source still refers to an entry inside it.
    // The copy must come out right and have pixels of its own.
    ASSERT_EQ(list.setImage(*list.imageAt(0), true, 5), ErrorCode::Ok);
    EXPECT_EQ(list.imageAt(5)->pixels[7], 27);
    EXPECT_NE(list.imageAt(5)->pixels, list.imageAt(0)->pixels);
}

TEST(ImageList, AnEntryThatCannotBeHadLeavesTheSlotEmpty) {
    ImageList list(1);
    ASSERT_EQ(list.setImage(patternImage(3, 3, 0, 0), false, 0), ErrorCode::Ok);
    RasterImage source = patternImage(2, 2, 0, 0);
    // Set after both images have been allocated, so that the failure strikes inside setImage. It
    // is switched off again with -1 before anything else can be affected.
    testing_support::failNothrowAllocationAfter(0);
    EXPECT_EQ(list.setImage(source, true, 0), ErrorCode::OutOfMemory);
    testing_support::failNothrowAllocationAfter(-1);
    // The old image is gone although the new one could not be made: a failed set empties the slot
    // and does not restore it.
    EXPECT_EQ(list.imageAt(0), nullptr);
    RasterInfo::freePixels(source.pixels);
}

}  // namespace
}  // namespace graphics
