// Animation files by name: the extension picks the codec, whole animations load
// into image lists and save from them, and failures leave nothing behind.
#include "graphics/anim/animation_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/asa_bytes.h"
#include "graphics/anim/asa_codec.h"
#include "support/failing_allocation.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::AnimCodec;
using graphics::ErrorCode;
using graphics::ImageList;
using graphics::PixelFormat;
using graphics::RasterImage;
using testing_support::readFile;
using testing_support::TempDir;

// An Indexed8 image in new pixel memory, as an ImageList takes it over.
RasterImage ownedImage(int width, int height, uint8_t value) {
    // With a null pixel pointer passed in, the image comes with pixel memory of its own, which the
    // loop below fills.
    RasterImage image(nullptr, PixelFormat::Indexed8, 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
    // The bytes count up from value, so a 3 by 2 image made with 10 holds 10 to 15. Frames with
    // different start values can then be told apart by their pixels.
    for (int i = 0; i < image.size; ++i) image.pixels[i] = static_cast<uint8_t>(value + i);
    return image;
}

// A valid one-frame 8-bit file.
Bytes oneFrame() {
    // The fields are width, height, bit depth, frame count, frame time and largest frame size. The
    // last one, 4, has to cover the 2 * 2 bytes of the frame, since the reader refuses a frame
    // larger than the header announces.
    Bytes bytes = asaHead({2, 2, 8, 1, 64, 4});
    appendFrame(bytes, {0, 0, 2, 2, 2, 4}, {1, 2, 3, 4});
    return bytes;
}

// The same valid bytes go out under every name, so only the extension can change the outcome. The
// name walk.asab shows that a longer extension beginning with asa is accepted too.
TEST(AnimationFile, TheExtensionChoosesTheCodecInAnyCase) {
    TempDir dir;
    for (const char* name : {"walk.asa", "WALK.ASA", "walk.Asa", "walk.asab"}) {
        const std::string path = dir.write(name, oneFrame());
        // Starting from an error code proves that a successful open really stores Ok. The failure
        // checks below start from Ok for the same reason.
        ErrorCode result = ErrorCode::BadFormat;
        AnimCodec* codec = graphics::openAnimation(path.c_str(), true, result);
        EXPECT_EQ(result, ErrorCode::Ok) << name;
        // openAnimation returns the base type, so the cast is what tells which codec was chosen.
        // It also yields null, and fails the check, when no codec came back.
        EXPECT_NE(dynamic_cast<graphics::AsaCodec*>(codec), nullptr) << name;
        delete codec;
    }
    const std::string unknown = dir.write("walk.jpg", oneFrame());
    ErrorCode result = ErrorCode::Ok;
    EXPECT_EQ(graphics::openAnimation(unknown.c_str(), true, result), nullptr);
    EXPECT_EQ(result, ErrorCode::BadFileName);
    // Loading goes by the same rule as opening: the content is a valid animation, yet the name
    // alone gets it refused.
    EXPECT_EQ(graphics::loadAnimation(unknown.c_str(), result), nullptr);
    EXPECT_EQ(result, ErrorCode::BadFileName);
}

// When reading, a missing file is reported before the extension is judged. So none.jpg gives
// CannotOpenFile here, while the existing walk.jpg of the test above gives BadFileName.
TEST(AnimationFile, AMissingFileCannotBeOpenedWhateverItsName) {
    TempDir dir;
    for (const char* name : {"none.asa", "none.flc", "none.jpg", "none"}) {
        ErrorCode result = ErrorCode::Ok;
        EXPECT_EQ(graphics::loadAnimation(dir.file(name).c_str(), result), nullptr) << name;
        EXPECT_EQ(result, ErrorCode::CannotOpenFile) << name;
    }
}

// Two refusals are kept apart: flc, fli and cel names give WriteError, while an unknown or absent
// extension gives BadFileName.
TEST(AnimationFile, WritingChecksTheNameBeforeOpeningAnything) {
    TempDir dir;
    struct Case {
        const char* name;
        ErrorCode expected;
    };
    const Case cases[] = {{"spin.flc", ErrorCode::WriteError},
                          {"spin.fli", ErrorCode::WriteError},
                          {"spin.cel", ErrorCode::WriteError},
                          {"walk.jpg", ErrorCode::BadFileName},
                          {"noextension", ErrorCode::BadFileName}};
    ImageList list(1);
    ASSERT_EQ(list.setImage(ownedImage(2, 2, 1), false, 0), ErrorCode::Ok);
    const Bytes existing = {1, 2, 3};
    for (const Case& c : cases) {
        // The file already holds three bytes, so a save that opened it for writing before checking
        // the name would show up as lost content.
        const std::string kept = dir.write(c.name, existing);
        EXPECT_EQ(graphics::saveAnimation(kept.c_str(), list, 256), c.expected) << c.name;
        EXPECT_EQ(readFile(kept), existing) << c.name << " is left as it was";
        // The second half uses a name that does not exist yet, such as new_spin.flc, and calls
        // openAnimation directly in write mode. A refused name must not leave an empty file
        // behind.
        const std::string fresh = dir.file(std::string("new_") + c.name);
        ErrorCode result = ErrorCode::Ok;
        EXPECT_EQ(graphics::openAnimation(fresh.c_str(), false, result), nullptr);
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_FALSE(std::filesystem::exists(fresh)) << c.name;
    }
}

TEST(AnimationFile, AFileWithoutFramesLoadsAsAnEmptyList) {
    TempDir dir;
    // Just the 18 header bytes: a bit depth of 0 brings no colour table with it, and the reader
    // accepts that depth only because the frame count is 0 as well.
    const std::string path = dir.write("empty.asa", asaHead({0, 0, 0, 0, 0, 0}));
    ErrorCode result = ErrorCode::BadFormat;
    ImageList* list = graphics::loadAnimation(path.c_str(), result);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(result, ErrorCode::Ok);
    // An empty animation is a success with a list of no slots, which the caller still has to
    // delete. Failure is told by the null pointer and the code, not by an empty list.
    EXPECT_EQ(list->capacity, 0);
    delete list;
}

TEST(AnimationFile, LoadedFramesCarryNoPaletteAndTheColoursCanBeHandedOut) {
    TempDir dir;
    // The largest frame size of 4 covers both frames, 4 bytes for the first and 3 for the second.
    Bytes bytes = asaHead({2, 2, 8, 2, 64, 4});
    appendFrame(bytes, {0, 1, 2, 2, 2, 4, 1, -1}, {1, 2, 3, 4});
    // A packed frame of 3 by 1 pixels: 0x03 9 is a run of three pixels of value 9, and the 0 ends
    // the data. The record's size counts these packed bytes.
    appendFrame(bytes, {6, 0, 3, 1, 3, 3}, {0x03, 9, 0});
    const std::string path = dir.write("two.asa", bytes);

    graphics::Palette* colours = nullptr;
    ErrorCode result = ErrorCode::BadFormat;
    ImageList* list = graphics::loadAnimation(path.c_str(), result, colours);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(result, ErrorCode::Ok);
    ASSERT_NE(colours, nullptr);
    // Entry 3 of the table from asaHead is 3, 255 - 3 = 252 and 3 ^ 0x55 = 0x56.
    EXPECT_EQ(colours->colours[3], (graphics::ColourTriple{3, 252, 3 ^ 0x55}));
    EXPECT_EQ(list->capacity, 2);
    const RasterImage* first = list->imageAt(0);
    const RasterImage* second = list->imageAt(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A frame read straight from a codec points at the codec's palette. loadAnimation does not
    // hand out its codec, so the frames must not keep such a pointer.
    EXPECT_EQ(first->palette, nullptr);
    EXPECT_EQ(second->palette, nullptr);
    EXPECT_EQ(first->transparent, 1);
    EXPECT_EQ(first->hotY, -1);
    EXPECT_EQ(Bytes(first->pixels, first->pixels + 4), (Bytes{1, 2, 3, 4}));
    // Loading does not unpack: the frame keeps its packed format and its three data bytes.
    EXPECT_EQ(second->format, PixelFormat::RunPacked8);
    EXPECT_EQ(Bytes(second->pixels, second->pixels + second->size), (Bytes{0x03, 9, 0}));
    // The list and the colours are separate objects, and the caller deletes both.
    delete list;
    delete colours;

    // A 24-bit file has no colours to hand out.
    Bytes deep = asaHead({1, 1, 24, 1, 0, 3});
    appendFrame(deep, {2, 0, 1, 1, 3, 3}, {1, 2, 3});
    // A pointer that is not null beforehand proves that the load clears it. The palette lives on
    // the stack, so colours must not be deleted in this part.
    graphics::Palette sentinel;
    colours = &sentinel;
    list = graphics::loadAnimation(dir.write("deep.asa", deep).c_str(), result, colours);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(colours, nullptr);
    delete list;
}

TEST(AnimationFile, SavingStopsAtTheFirstEmptySlot) {
    TempDir dir;
    // Of eight slots, 0 to 2 and 5 are filled. The save ends at slot 3 and still reports Ok, so
    // the image in slot 5 is left out without an error.
    ImageList list(8);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(list.setImage(ownedImage(3, 2, static_cast<uint8_t>(10 * i)), false, i), ErrorCode::Ok);
    }
    ASSERT_EQ(list.setImage(ownedImage(3, 2, 99), false, 5), ErrorCode::Ok);
    const std::string path = dir.file("three.asa");
    ASSERT_EQ(graphics::saveAnimation(path.c_str(), list, 77), ErrorCode::Ok);
    const Bytes file = readFile(path);
    // The frame count sits after the magic, width, height and bit depth of two bytes each, hence
    // offset 8, and the four-byte frame time follows at 10.
    EXPECT_EQ(get16(file, 8), 3) << "frame count";
    EXPECT_EQ(get32(file, 10), 77) << "frame time";

    ErrorCode result = ErrorCode::BadFormat;
    ImageList* loaded = graphics::loadAnimation(path.c_str(), result);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->capacity, 3);
    for (int i = 0; i < 3; ++i) {
        const RasterImage* frame = loaded->imageAt(i);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Bytes(frame->pixels, frame->pixels + frame->size),
                  Bytes(list.imageAt(i)->pixels, list.imageAt(i)->pixels + 6));
    }
    delete loaded;
}

TEST(AnimationFile, SavedColoursComeBackWithTheFrames) {
    TempDir dir;
    ImageList list(1);
    ASSERT_EQ(list.setImage(ownedImage(4, 4, 0), false, 0), ErrorCode::Ok);
    graphics::Palette palette;
    // In one byte ~i equals 255 - i, so the first and third components run in opposite directions
    // and a swap of the two would show.
    for (int i = 0; i < 256; ++i) palette.colours[i] = {static_cast<uint8_t>(i), 9, static_cast<uint8_t>(~i)};
    const std::string path = dir.file("coloured.asa");
    ASSERT_EQ(graphics::saveAnimation(path.c_str(), list, 128, palette), ErrorCode::Ok);
    const Bytes file = readFile(path);
    // Entry 200 starts at 18 + 600 and holds 200 = C8, 9 = 09 and 255 - 200 = 55 = 37.
    EXPECT_EQ(hexBytes(file, 18 + 3 * 200, 3), "C8 09 37 ");

    graphics::Palette* colours = nullptr;
    ErrorCode result = ErrorCode::BadFormat;
    ImageList* loaded = graphics::loadAnimation(path.c_str(), result, colours);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(colours, nullptr);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(colours->colours[i], palette.colours[i]) << "colour " << i;
    delete loaded;
    delete colours;
}

// Both lists give zero frames to save, one for want of slots and one because slot 0 is empty. The
// save is refused before a file appears, although loading a file without frames succeeds.
TEST(AnimationFile, SavingAListWithoutAFirstImageOpensNothing) {
    TempDir dir;
    ImageList none(0);
    ImageList gap(4);
    ASSERT_EQ(gap.setImage(ownedImage(2, 2, 1), false, 1), ErrorCode::Ok);
    for (const ImageList* list : {&none, &gap}) {
        const std::string path = dir.file("never.asa");
        EXPECT_EQ(graphics::saveAnimation(path.c_str(), *list, 256), ErrorCode::LimitExceeded);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// A full disk shows only when the buffered frames are flushed; the save must
// still report it.
TEST(AnimationFile, AFullDiskIsAWriteError) {
    // The device exists only on some systems, and without it there is no simple way to make a
    // write run out of space.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    const std::string path = dir.file("full.asa");
    // The link gives the device a name ending in .asa, which the extension check needs.
    std::filesystem::create_symlink("/dev/full", path);
    ImageList list(1);
    ASSERT_EQ(list.setImage(ownedImage(8, 8, 1), false, 0), ErrorCode::Ok);
    EXPECT_EQ(graphics::saveAnimation(path.c_str(), list, 256), ErrorCode::WriteError);
}

TEST(AnimationFile, AFrameTheWriterRefusesFailsTheSave) {
    TempDir dir;
    ImageList list(2);
    ASSERT_EQ(list.setImage(ownedImage(2, 2, 1), false, 0), ErrorCode::Ok);
    RasterImage packed = ownedImage(2, 2, 1);
    // Only the format field changes, which is enough for the writer to refuse the image. It sits
    // in slot 1, so the failure comes after a good frame has been written, and the writer's own
    // code must reach the caller.
    packed.format = PixelFormat::RunPacked8;
    ASSERT_EQ(list.setImage(packed, false, 1), ErrorCode::Ok);
    EXPECT_EQ(graphics::saveAnimation(dir.file("bad.asa").c_str(), list, 256), ErrorCode::BadFormat);
}

// Each allocation of a load fails in turn: the load either succeeds or reports
// OutOfMemory and leaves nothing allocated (the sanitizer build checks that).
TEST(AnimationFile, ALoadThatRunsOutOfMemoryLeavesNothingBehind) {
    TempDir dir;
    Bytes bytes = asaHead({2, 2, 8, 3, 64, 4});
    for (int i = 0; i < 3; ++i) appendFrame(bytes, {0, 0, 2, 2, 2, 4}, {1, 2, 3, 4});
    const std::string path = dir.write("three.asa", bytes);
    int failures = 0;
    // The counter n is how many allocations succeed before one fails. Small values hit each
    // allocation of the load in turn, and values past its last one let it succeed.
    for (int n = 0; n < 40; ++n) {
        testing_support::failNothrowAllocationAfter(n);
        graphics::Palette* colours = nullptr;
        ErrorCode result = ErrorCode::Ok;
        ImageList* list = graphics::loadAnimation(path.c_str(), result, colours);
        // Switched off right after the load, so that the checks and the next round run with normal
        // allocation.
        testing_support::failNothrowAllocationAfter(-1);
        if (result == ErrorCode::Ok) {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->capacity, 3);
            for (int i = 0; i < 3; ++i) EXPECT_NE(list->imageAt(i), nullptr) << "frame " << i;
        } else {
            ++failures;
            EXPECT_EQ(result, ErrorCode::OutOfMemory) << "allocation " << n;
            EXPECT_EQ(list, nullptr);
            // A failed load must not hand out colours either, even if the file's colour table had
            // already been read.
            EXPECT_EQ(colours, nullptr);
        }
        delete list;
        delete colours;
    }
    // Without this lower bound the test would also pass if no allocation ever failed, since every
    // round would then take the Ok branch.
    EXPECT_GE(failures, 3) << "the codec, its reader, the list and each frame's entry are allocations";
}

}  // namespace
}  // namespace palette8_test
