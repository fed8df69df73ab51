// Saving animations loses nothing: the header that is written last, a write
// refused at any byte, a frame the writer does not take and a folder that
// cannot be written all leave an existing file exactly as it was and no
// temporary file behind.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/anim/animation_file.h"
#include "graphics/core/image_list.h"
#include "graphics/core/palette.h"
#include "support/build_features.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::ErrorCode;
using graphics::ImageList;
using graphics::PixelFormat;
using graphics::RasterImage;
using testing_support::folderEntries;
using testing_support::readFile;
using testing_support::TempDir;
using Bytes = std::vector<uint8_t>;

// Two frames of new pixel memory: an 8-bit one that packs, and a 24-bit one.
std::unique_ptr<ImageList> twoFrames(uint8_t seed) {
    auto list = std::make_unique<ImageList>(2);
    RasterImage packs(nullptr, PixelFormat::Indexed8, 0, 6, 3);
    // Pixels 0 to 8 hold the seed and the later ones climb from there, for seed 1 as 10, 11, 12,
    // so the frame holds both equal neighbours and pixels that differ.
    for (int i = 0; i < packs.size; ++i) packs.pixels[i] = static_cast<uint8_t>(i < 9 ? seed : seed + i);
    RasterImage wide(nullptr, PixelFormat::Bgr24, 0, 2, 2);
    // The first byte is three times the seed: 3 for seed 1 and 150 for seed 50. The refused-write
    // test reads it at the end to see that the new file took over.
    for (int i = 0; i < wide.size; ++i) wide.pixels[i] = static_cast<uint8_t>(seed * 3 + i);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns the list.
    EXPECT_EQ(list->setImage(packs, false, 0), ErrorCode::Ok);
    EXPECT_EQ(list->setImage(wide, false, 1), ErrorCode::Ok);
    return list;
}

graphics::Palette colours(uint8_t seed) {
    graphics::Palette palette;
    for (int i = 0; i < 256; ++i) {
        // The first component is the index itself, so no two entries are equal, and the seed sets
        // the palettes of two files apart.
        palette.colours[i] = graphics::ColourTriple{static_cast<uint8_t>(i), seed, static_cast<uint8_t>(i ^ seed)};
    }
    return palette;
}

TEST(SafeAnimationSave, AWriteRefusedAtAnyByteKeepsTheOldFile) {
    SKIP_WITHOUT_PROCESSES();
    const auto old = twoFrames(1);
    const auto next = twoFrames(50);
    const graphics::Palette nextColours = colours(50);
    // The sample gets a folder of its own; beside walk.asa it would show up in the listings that
    // look for temporary files.
    TempDir scratch;
    const std::string sample = scratch.file("sample.asa");
    ASSERT_EQ(graphics::saveAnimation(sample.c_str(), *next, 64, nextColours), ErrorCode::Ok);
    const Bytes expected = readFile(sample);
    ASSERT_GT(expected.size(), 786u);

    TempDir dir;
    const std::string name = dir.file("walk.asa");
    ASSERT_EQ(graphics::saveAnimation(name.c_str(), *old, 32), ErrorCode::Ok);
    const Bytes before = readFile(name);
    // Each limit is at least one byte short of the full file, so each save has to fail. The rounds
    // share one old file, which works because a failed save must leave it as it was.
    for (size_t limit = 0; limit < expected.size(); ++limit) {
        ErrorCode result = ErrorCode::Ok;
        {
            // The limit lasts for this block only. The result is carried out and checked after it,
            // when files can be written normally again.
            testing_support::FileSizeLimit refuse(limit);
            result = graphics::saveAnimation(name.c_str(), *next, 64, nextColours);
        }
        ASSERT_EQ(result, ErrorCode::WriteError) << "refused after " << limit << " bytes";
        ASSERT_EQ(readFile(name), before) << "refused after " << limit << " bytes";
        ASSERT_EQ(folderEntries(dir.path()), std::vector<std::string>{"walk.asa"}) << "a temporary file is left";
    }
    {
        // Room for exactly the full size must be enough. Together with the last refused round, one
        // byte smaller, this pins the limit to the byte.
        testing_support::FileSizeLimit room(expected.size());
        ASSERT_EQ(graphics::saveAnimation(name.c_str(), *next, 64, nextColours), ErrorCode::Ok);
    }
    EXPECT_EQ(readFile(name), expected);
    // Starts as an error, so the Ok checked below must have been set by the loader.
    ErrorCode result = ErrorCode::BadFormat;
    std::unique_ptr<ImageList> loaded(graphics::loadAnimation(name.c_str(), result));
    ASSERT_EQ(result, ErrorCode::Ok);
    ASSERT_EQ(loaded->capacity, 2);
    EXPECT_EQ(loaded->imageAt(1)->pixels[0], next->imageAt(1)->pixels[0]);
}

// A codec made for writing holds the file back until it is finished; one
// given up after a refused frame leaves the old file.
TEST(SafeAnimationSave, TheOldFileStaysUntilTheWriterFinishes) {
    TempDir dir;
    const std::string name = dir.file("walk.asa");
    const auto old = twoFrames(1);
    ASSERT_EQ(graphics::saveAnimation(name.c_str(), *old, 32), ErrorCode::Ok);
    const Bytes before = readFile(name);

    ErrorCode result = ErrorCode::BadFormat;
    std::unique_ptr<graphics::AnimCodec> codec(graphics::openAnimation(name.c_str(), false, result));
    ASSERT_EQ(result, ErrorCode::Ok);
    // The list from twoFrames(7) is a temporary that dies at the end of this statement, so the
    // frame is valid only during the call.
    ASSERT_EQ(codec->writeFrameImage(*twoFrames(7)->imageAt(0), true), ErrorCode::Ok);
    EXPECT_EQ(readFile(name), before) << "the file changed before the writer finished";
    ASSERT_EQ(codec->finishWriting(), ErrorCode::Ok);
    EXPECT_NE(readFile(name), before);
    // The codec is destroyed before the folder is listed, so whatever its destructor does there is
    // part of the check.
    codec.reset();
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"walk.asa"});

    const Bytes finished = readFile(name);
    ImageList refused(1);
    RasterImage packed(nullptr, PixelFormat::Indexed8, 0, 2, 2);
    // Allocated as a plain 8-bit frame and then relabelled as run-packed. The list accepts it, so
    // the BadFormat has to come from the save.
    packed.format = PixelFormat::RunPacked8;
    ASSERT_EQ(refused.setImage(packed, false, 0), ErrorCode::Ok);
    EXPECT_EQ(graphics::saveAnimation(name.c_str(), refused, 32), ErrorCode::BadFormat);
    EXPECT_EQ(readFile(name), finished);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"walk.asa"});
}

TEST(SafeAnimationSave, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string name = (folder / "walk.asa").string();
    const auto old = twoFrames(1);
    const auto next = twoFrames(2);
    ASSERT_EQ(graphics::saveAnimation(name.c_str(), *old, 32), ErrorCode::Ok);
    // Everyone may read and write the file itself, so it is the locked folder that stands in the
    // way: making a new file needs write permission on the folder.
    std::filesystem::permissions(name, std::filesystem::perms::all & ~std::filesystem::perms::owner_exec &
                                           ~std::filesystem::perms::group_exec & ~std::filesystem::perms::others_exec);
    const Bytes before = readFile(name);
    // The save's result leaves the callback as an int in outcome.result, negated here and again in
    // the comparison below.
    const testing_support::LockedOutcome outcome = testing_support::runWithFolderLocked(
        folder.string(), [&] { return -static_cast<int>(graphics::saveAnimation(name.c_str(), *next, 32)); });
    // When the locked run did not take place there is no save to judge, so the reason is reported
    // instead.
    if (!outcome.ran) GTEST_SKIP() << outcome.reason;
    EXPECT_EQ(outcome.result, -static_cast<int>(ErrorCode::CannotOpenFile));
    EXPECT_EQ(readFile(name), before);
    EXPECT_EQ(folderEntries(folder.string()), std::vector<std::string>{"walk.asa"});
}

}  // namespace
}  // namespace palette8_test
