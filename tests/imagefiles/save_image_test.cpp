// saveImageFile: the writing table, what happens to files on each failure, and
// full disks reported as WriteError.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/build_features.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// A scoped enum does not print by itself, so failures show its number and its message.
std::string show(ErrorCode code) { return std::to_string(static_cast<int>(code)) + " " + errorMessage(code); }

// The first byte tells which writer ran: 10 for PCX, B for a bitmap, 0x89 for PNG. Case does not
// matter, and Pcxold shows that letters after a known three are ignored.
TEST(SaveImage, ExtensionChoosesTheWriter) {
    Bytes pixels{1, 2, 3, 4};
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 2, 2);
    Palette colours;
    raster.palette = &colours;
    testing_support::TempDir dir;
    struct Case {
        const char* leaf;
        uint8_t first;
    };
    for (const Case c : {Case{"a.pcx", 10}, Case{"b.PCX", 10}, Case{"c.Pcxold", 10}, Case{"d.bmp", 'B'},
                         Case{"e.DIB", 'B'}, Case{"f.rle", 'B'}, Case{"g.png", 0x89}}) {
        if (!testing_support::formatInThisBuild(c.leaf)) continue;
        const std::string name = dir.file(c.leaf);
        ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok) << c.leaf;
        const Bytes file = testing_support::readFile(name);
        // Guards the read of file[0] below.
        ASSERT_FALSE(file.empty()) << c.leaf;
        EXPECT_EQ(file[0], c.first) << c.leaf;
    }
}

// The raster has no palette, which a bitmap save reports as BadFormat; getting BadFileName instead
// means the name is judged first. The names tried have an unknown extension, one cut to two
// letters, an empty one and none at all.
TEST(SaveImage, UnknownExtensionLeavesFilesAlone) {
    Bytes pixels{1};
    const RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 1, 1);
    testing_support::TempDir dir;
    const std::string existing = dir.write("picture.txt", {'k', 'e', 'e', 'p'});
    EXPECT_EQ(saveImageFile(existing.c_str(), raster), ErrorCode::BadFileName);
    EXPECT_EQ(testing_support::readFile(existing), (Bytes{'k', 'e', 'e', 'p'}));
    for (const char* leaf : {"picture.pc", "picture.", "picture"}) {
        EXPECT_EQ(saveImageFile(dir.file(leaf).c_str(), raster), ErrorCode::BadFileName) << leaf;
        EXPECT_FALSE(std::filesystem::exists(dir.file(leaf))) << leaf;
    }
}

TEST(SaveImage, UnopenableFileIsCannotOpenFile) {
    Bytes pixels{1};
    const RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 1, 1);
    testing_support::TempDir dir;
    // The folder "missing" is never made, so no file can be created in it. The raster lacks a
    // palette here as well, and the failed open is the error that must be reported.
    EXPECT_EQ(saveImageFile(dir.file("missing/picture.bmp").c_str(), raster), ErrorCode::CannotOpenFile);
}

// Each raster breaks one rule of shape: no width, no height, no pixel memory, or rows set 4 bytes
// apart when four Bgr24 pixels need 12. Each writer in the build must give the same answer for all
// four.
TEST(SaveImage, RastersNoFileCouldHoldAreBadFormat) {
    Bytes pixels(16, 0);
    testing_support::TempDir dir;
    const RasterInfo empty(pixels.data(), PixelFormat::Indexed8, 0, 0, 4);
    const RasterInfo noRows(pixels.data(), PixelFormat::Bgr24, 0, 4, 0);
    const RasterInfo noPixels(PixelFormat::Indexed8, 4, 4);
    const RasterInfo overlapping(pixels.data(), PixelFormat::Bgr24, 0, 4, 1, 4);
    for (const char* leaf : {"x.pcx", "x.bmp", "x.png"}) {
        if (!testing_support::formatInThisBuild(leaf)) continue;
        const std::string name = dir.file(leaf);
        for (const RasterInfo* raster : {&empty, &noRows, &noPixels, &overlapping}) {
            EXPECT_EQ(saveImageFile(name.c_str(), *raster), ErrorCode::BadFormat) << leaf;
        }
    }
}

// /dev/full takes the open and refuses every write.
TEST(SaveImage, FullDiskIsWriteError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    SKIP_WITHOUT_PROCESSES();
    testing_support::TempDir dir;
    Bytes small{1, 2, 3, 4};
    // The sizes differ on purpose. The 2 by 2 bitmap is only 1078 + 8 = 1086 bytes, so with
    // buffered output its failure may surface only at the final flush, while the 300 by 200 one
    // runs to 54 + 180000 bytes. A writer has to notice a refused write at either point.
    Bytes large(300 * 200 * 3, 0x55);
    Palette colours;
    RasterInfo indexed(small.data(), PixelFormat::Indexed8, 0, 2, 2);
    indexed.palette = &colours;
    const RasterInfo rasters[] = {
        indexed,
        RasterInfo(large.data(), PixelFormat::Bgr24, 0, 300, 200),
        RasterInfo(large.data(), PixelFormat::Rgb555, 0, 300, 200),
    };
    for (const char* leaf : {"full.pcx", "full.bmp", "full.png"}) {
        if (!testing_support::formatInThisBuild(leaf)) continue;
        const std::string name = dir.file(leaf);
        // The link supplies the extension that picks the writer, which /dev/full itself lacks; the
        // save follows the link to the device.
        std::filesystem::create_symlink("/dev/full", name);
        for (const RasterInfo& raster : rasters) {
            // The PCX writer refuses Rgb555 with BadFormat, so this pair would never reach a
            // write.
            if (raster.format == PixelFormat::Rgb555 && std::string(leaf).ends_with(".pcx")) continue;
            const ErrorCode result = saveImageFile(name.c_str(), raster);
            EXPECT_EQ(result, ErrorCode::WriteError) << leaf << " " << raster.width << " wide: got " << show(result);
        }
    }
}

}  // namespace
}  // namespace graphics
