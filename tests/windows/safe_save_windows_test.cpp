// The safe save on Windows: a read-only picture is not saved over, and a
// target the system will not let go of (open elsewhere without leave to
// delete it) keeps its old contents, with no temporary file left beside it.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;
using testing_support::readFile;
using testing_support::TempDir;

// Sorted because a directory is listed in no fixed order. A leftover temporary file would show up
// as an extra name.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A small 5 by 3 picture whose pixels and colours follow from the seed. The raster points into the
// object's own pixels and colours, so it is good only while the Picture lives and a copy would
// still point at the original. Picture(1).raster as an argument is fine: the temporary lasts until
// the call has returned.
struct Picture {
    explicit Picture(uint8_t seed) : pixels(5 * 3), raster(pixels.data(), PixelFormat::Indexed8, 0, 5, 3) {
        // Wraps at 256: with seed 1, pixel 7 is 260 - 256 = 4. Seeds 1 and 2 differ in each pixel,
        // so their files cannot match by chance.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(seed + 37 * i);
        for (int i = 0; i < 256; ++i) {
            colours.colours[i] = ColourTriple{static_cast<uint8_t>(i), seed, static_cast<uint8_t>(255 - i)};
        }
        raster.palette = &colours;
    }
    // Must stay ahead of raster: members are built in the order declared, and raster takes the
    // address of these pixels.
    Bytes pixels;
    Palette colours;
    RasterInfo raster;
};

TEST(SafeSaveWindows, ASaveReplacesTheOldFileAndLeavesNothingBeside) {
    for (const char* leaf : {"picture.pcx", "picture.bmp", "picture.png"}) {
        // A fresh folder for each format, so the listing below must hold exactly one name.
        TempDir dir;
        const std::string name = dir.file(leaf);
        ASSERT_EQ(saveImageFile(name.c_str(), Picture(1).raster), ErrorCode::Ok) << leaf;
        const Bytes before = readFile(name);
        ASSERT_EQ(saveImageFile(name.c_str(), Picture(2).raster), ErrorCode::Ok) << leaf;
        EXPECT_NE(readFile(name), before) << leaf;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{leaf});
    }
}

TEST(SafeSaveWindows, AReadOnlyPictureIsNotSavedOver) {
    TempDir dir;
    const std::string name = dir.file("kept.bmp");
    ASSERT_EQ(saveImageFile(name.c_str(), Picture(1).raster), ErrorCode::Ok);
    const Bytes before = readFile(name);
    // Taking away the write permission sets the read-only attribute on Windows; the next line
    // makes sure it did before the save is tried.
    std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    ASSERT_NE(GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(saveImageFile(name.c_str(), Picture(2).raster), ErrorCode::CannotOpenFile);
    EXPECT_EQ(readFile(name), before);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"kept.bmp"});
    // Windows does not delete a read-only file, so the attribute is cleared to let the folder be
    // removed.
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(SafeSaveWindows, ATargetHeldOpenKeepsItsOldContents) {
    TempDir dir;
    const std::string name = dir.file("held.pcx");
    ASSERT_EQ(saveImageFile(name.c_str(), Picture(1).raster), ErrorCode::Ok);
    const Bytes before = readFile(name);
    // Another program reading the file without leave to delete or rename it.
    const HANDLE held = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ErrorCode result = saveImageFile(name.c_str(), Picture(2).raster);
    // Closed before the checks, so that a failing one cannot leave the file held and the folder
    // impossible to remove.
    CloseHandle(held);
    EXPECT_NE(result, ErrorCode::Ok);
    EXPECT_EQ(readFile(name), before);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"held.pcx"}) << "a temporary file is left";
}

}  // namespace
}  // namespace graphics
