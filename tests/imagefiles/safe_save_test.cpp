// Saving loses nothing: a save that fails at any byte, a raster the writer does
// not take and a folder that cannot be written all leave an existing picture
// exactly as it was and no temporary file behind; a save that succeeds gives
// back the same picture and keeps the old file's mode.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/build_features.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;
using testing_support::folderEntries;
using testing_support::readFile;
using testing_support::TempDir;

std::string show(ErrorCode code) { return std::to_string(static_cast<int>(code)) + " " + errorMessage(code); }

// A 5 by 3 picture whose pixels and colours depend on seed, so that the old
// and the new picture differ everywhere.
struct Picture {
    explicit Picture(uint8_t seed, PixelFormat format = PixelFormat::Indexed8)
        : pixels(static_cast<size_t>(5 * 3 * bytesPerPixel(format))), raster(pixels.data(), format, 0, 5, 3) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(seed + 37 * i);
        if (format == PixelFormat::Rgb555) {
            for (size_t i = 1; i < pixels.size(); i += 2) pixels[i] &= 0x7F;
        }
        for (int i = 0; i < 256; ++i) {
            colours.colours[i] =
                ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(seed), static_cast<uint8_t>(255 - i)};
        }
        if (format == PixelFormat::Indexed8) raster.palette = &colours;
    }
    Bytes pixels;
    Palette colours;
    RasterInfo raster;
};

struct Format {
    const char* leaf;
    PixelFormat pixels;
};
const Format formats[] = {{"picture.pcx", PixelFormat::Indexed8}, {"picture.pcx", PixelFormat::Bgr24},
                          {"picture.bmp", PixelFormat::Indexed8}, {"picture.bmp", PixelFormat::Rgb555},
                          {"picture.png", PixelFormat::Indexed8}, {"picture.png", PixelFormat::Bgr24}};

std::string describe(const Format& format) {
    return std::string(format.leaf) + " " + std::to_string(bytesPerPixel(format.pixels)) + " bytes a pixel";
}

// The file a successful save writes, to know how long it is.
Bytes savedBytes(const RasterInfo& raster, const char* leaf) {
    TempDir scratch;
    const std::string name = scratch.file(leaf);
    EXPECT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok) << leaf;
    return readFile(name);
}

// Every length the new file could be cut at: the save fails, and the old
// picture and the folder are as they were. At the full length it succeeds.
TEST(SafeSave, AWriteRefusedAtAnyByteKeepsTheOldPicture) {
    SKIP_WITHOUT_PROCESSES();
    for (const Format& format : formats) {
        if (!testing_support::formatInThisBuild(format.leaf)) continue;
        const Picture old(1, format.pixels);
        const Picture next(100, format.pixels);
        const Bytes expected = savedBytes(next.raster, format.leaf);
        ASSERT_FALSE(expected.empty());
        TempDir dir;
        const std::string name = dir.file(format.leaf);
        ASSERT_EQ(saveImageFile(name.c_str(), old.raster), ErrorCode::Ok);
        const Bytes before = readFile(name);
        for (size_t limit = 0; limit < expected.size(); ++limit) {
            ErrorCode result = ErrorCode::Ok;
            {
                testing_support::FileSizeLimit refuse(limit);
                result = saveImageFile(name.c_str(), next.raster);
            }
            ASSERT_EQ(result, ErrorCode::WriteError) << describe(format) << " refused after " << limit << " bytes";
            ASSERT_EQ(readFile(name), before) << describe(format) << " refused after " << limit << " bytes";
            ASSERT_EQ(folderEntries(dir.path()), std::vector<std::string>{format.leaf}) << "a temporary file is left";
        }
        {
            testing_support::FileSizeLimit room(expected.size());
            EXPECT_EQ(saveImageFile(name.c_str(), next.raster), ErrorCode::Ok) << describe(format);
        }
        EXPECT_EQ(readFile(name), expected) << describe(format);
        RasterInfo loaded;
        ASSERT_EQ(loadImageFile(name.c_str(), loaded), ErrorCode::Ok) << describe(format);
        const size_t rowBytes = static_cast<size_t>(5 * bytesPerPixel(format.pixels));
        Bytes rows;
        for (int y = 0; y < loaded.height; ++y) {
            rows.insert(rows.end(), loaded.pixels + y * loaded.pitch, loaded.pixels + y * loaded.pitch + rowBytes);
        }
        EXPECT_EQ(rows, next.pixels) << describe(format);
        releasePicture(loaded);
    }
}

TEST(SafeSave, ARasterTheWriterRefusesKeepsTheOldPicture) {
    TempDir dir;
    const Picture old(1);
    Bytes packed(16, 3);
    const RasterInfo refused(packed.data(), PixelFormat::RunPacked8, 0, 4, 4);
    std::vector<std::string> left;
    for (const char* leaf : {"old.pcx", "old.bmp", "old.png"}) {
        if (!testing_support::formatInThisBuild(leaf)) continue;
        left.push_back(leaf);
        const std::string name = dir.file(leaf);
        ASSERT_EQ(saveImageFile(name.c_str(), old.raster), ErrorCode::Ok);
        const Bytes before = readFile(name);
        EXPECT_EQ(saveImageFile(name.c_str(), refused), ErrorCode::BadFormat) << leaf;
        EXPECT_EQ(readFile(name), before) << leaf;
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folderEntries(dir.path()), left);
}

TEST(SafeSave, TheNewFileKeepsTheOldOnesModeAndLinks) {
    TempDir dir;
    const Picture old(1);
    const Picture next(2);
    const std::string name = dir.file("kept.pcx");
    ASSERT_EQ(saveImageFile(name.c_str(), old.raster), ErrorCode::Ok);
    ASSERT_EQ(chmod(name.c_str(), 0640), 0);
    ASSERT_EQ(saveImageFile(name.c_str(), next.raster), ErrorCode::Ok);
    struct stat after {};
    ASSERT_EQ(stat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    // Saving through a link replaces the file it leads to and keeps the link.
    const std::string link = dir.file("link.pcx");
    std::filesystem::create_symlink("kept.pcx", link);
    ASSERT_EQ(saveImageFile(link.c_str(), old.raster), ErrorCode::Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(name), savedBytes(old.raster, "kept.pcx"));
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"kept.pcx", "link.pcx"}));
}

// Run as an ordinary user (root may write any file) in a folder that user may
// write: the same save goes through while the picture is writable, and is
// refused once it is read-only.
TEST(SafeSave, AReadOnlyPictureIsNotSavedOver) {
    SKIP_WITHOUT_PROCESSES();
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const Picture old(1);
    const Picture next(2);
    const std::string name = dir.file("kept.bmp");
    const auto saveNext = [&] { return -static_cast<int>(saveImageFile(name.c_str(), next.raster)); };
    ASSERT_EQ(saveImageFile(name.c_str(), old.raster), ErrorCode::Ok);
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
    const testing_support::LockedOutcome writable = testing_support::runAsOrdinaryUser(saveNext);
    ASSERT_TRUE(writable.ran) << writable.reason;
    ASSERT_EQ(writable.result, 0) << "got " << show(static_cast<ErrorCode>(-writable.result));
    EXPECT_EQ(readFile(name), savedBytes(next.raster, "kept.bmp"));

    ASSERT_EQ(saveImageFile(name.c_str(), old.raster), ErrorCode::Ok);
    const Bytes before = readFile(name);
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    const testing_support::LockedOutcome readOnly = testing_support::runAsOrdinaryUser(saveNext);
    ASSERT_TRUE(readOnly.ran) << readOnly.reason;
    EXPECT_EQ(readOnly.result, -static_cast<int>(ErrorCode::CannotOpenFile))
        << "got " << show(static_cast<ErrorCode>(-readOnly.result));
    EXPECT_EQ(readFile(name), before);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"kept.bmp"});
}

// A file the save makes new gets the mode any program's new file gets: 0666
// less the umask.
TEST(SafeSave, ANewPictureGetsTheModeOfANewFile) {
    SKIP_WITHOUT_PROCESSES();
    TempDir dir;
    const Picture picture(1);
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        const std::string name = dir.file("new" + std::to_string(mask) + ".pcx");
        const mode_t previous = umask(mask);
        const ErrorCode result = saveImageFile(name.c_str(), picture.raster);
        umask(previous);
        ASSERT_EQ(result, ErrorCode::Ok);
        struct stat after {};
        ASSERT_EQ(stat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, 0666u & ~mask) << "umask " << std::oct << mask;
    }
}

// Saving through a link that leads nowhere, or round a loop, would put a plain
// file where the link was: it is refused and the link stays.
TEST(SafeSave, ALinkThatLeadsNowhereIsRefused) {
    TempDir dir;
    const Picture picture(1);
    const std::string dangling = dir.file("dangling.pcx");
    std::filesystem::create_symlink("missing.pcx", dangling);
    const std::string loop = dir.file("loop.pcx");
    std::filesystem::create_symlink("loop.pcx", loop);
    for (const std::string& name : {dangling, loop}) {
        EXPECT_EQ(saveImageFile(name.c_str(), picture.raster), ErrorCode::CannotOpenFile) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(name)) << name;
    }
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"dangling.pcx", "loop.pcx"}));
}

TEST(SafeSave, AFolderPathThroughAFileIsCannotOpenFile) {
    TempDir dir;
    const Picture picture(1);
    const std::string blocker = dir.write("blocker.pcx", {1, 2, 3});
    const std::string name = blocker + "/picture.pcx";
    EXPECT_EQ(saveImageFile(name.c_str(), picture.raster), ErrorCode::CannotOpenFile);
    EXPECT_EQ(readFile(blocker), (Bytes{1, 2, 3}));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"blocker.pcx"});
}

// The old picture itself may be writable; only a new file beside it can show
// that the save is whole, so the save fails and the picture stays.
TEST(SafeSave, AFolderThatCannotBeWrittenKeepsTheOldPicture) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "locked";
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all & ~std::filesystem::perms::group_write &
                                                 ~std::filesystem::perms::others_write);
    const Picture old(1);
    const Picture next(2);
    const std::string name = (folder / "picture.bmp").string();
    ASSERT_EQ(saveImageFile(name.c_str(), old.raster), ErrorCode::Ok);
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
    const Bytes before = readFile(name);
    const testing_support::LockedOutcome outcome = testing_support::runWithFolderLocked(
        folder.string(), [&] { return -static_cast<int>(saveImageFile(name.c_str(), next.raster)); });
    if (!outcome.ran) GTEST_SKIP() << outcome.reason;
    EXPECT_EQ(outcome.result, -static_cast<int>(ErrorCode::CannotOpenFile))
        << "got " << show(static_cast<ErrorCode>(-outcome.result));
    EXPECT_EQ(readFile(name), before);
    EXPECT_EQ(folderEntries(folder.string()), std::vector<std::string>{"picture.bmp"});
}

}  // namespace
}  // namespace graphics
