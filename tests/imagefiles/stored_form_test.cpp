// describeImageFile: each codec's header parser gives the form a file stores
// its pixels in, and refuses a header as its reader does.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "graphics/imagefiles/picture_stored_form.h"
#include "support/build_features.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

struct FormCase {
    const char* file;  // written by the library, or under fuzz/regressions
    int bitsPerPixel;
    const char* compression;
};

// Files come from two places: those saved here, which tie each writer to its header parser, and
// stored samples for forms the library is not asked to write here. Both go through the same
// checks.
TEST(StoredForm, EachCodecReadsItsOwnHeader) {
    testing_support::TempDir dir;
    std::vector<uint8_t> pixels(6 * 4, 3);
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 6, 4);
    Palette colours;
    raster.palette = &colours;
    for (const char* leaf : {"a.pcx", "a.bmp", "a.png", "a.gif", "a.tga"}) {
        if (!testing_support::formatInThisBuild(leaf)) continue;
        ASSERT_EQ(saveImageFile(dir.file(leaf).c_str(), raster), ErrorCode::Ok) << leaf;
    }
    const std::string regressions = PALETTE8_FUZZ_REGRESSIONS_DIR;
    // bitsPerPixel is the depth in the file, not in memory: the sample with 5 planes must give 5.
    const FormCase cases[] = {
        {"a.pcx", 8, "RLE"},
        {"a.bmp", 8, "none"},
        {"a.png", 8, "deflate"},
        {"a.gif", 8, "LZW"},
        {"a.tga", 8, "RLE"},
        {"tga/tga_mapped_rle.tga", 8, "RLE"},
        {"lbm/ilbm_5_planes.lbm", 5, "ByteRun1"},
        {"lbm/pbm_chunky.lbm", 8, "ByteRun1"},
    };
    for (const FormCase& c : cases) {
        // The same test as in the saving loop, so a format that was skipped there is not looked
        // for among the samples.
        if (!testing_support::formatInThisBuild(c.file)) continue;
        // A file saved above wins; names with a folder in them are not in dir and so fall through
        // to the samples.
        const std::string name =
            std::filesystem::exists(dir.file(c.file)) ? dir.file(c.file) : regressions + "/" + c.file;
        StoredForm form;
        ASSERT_EQ(describeImageFile(name.c_str(), form), ErrorCode::Ok) << c.file << ": " << failureReason();
        EXPECT_EQ(form.bitsPerPixel, c.bitsPerPixel) << c.file;
        EXPECT_STREQ(form.compression, c.compression) << c.file;
        EXPECT_FALSE(form.interlaced) << c.file;
        // A successful call must leave no reason text behind.
        EXPECT_STREQ(failureReason(), "") << c.file;
    }
}

TEST(StoredForm, AHeaderTheReaderRefusesIsRefusedWithItsReason) {
    testing_support::TempDir dir;
    // Only a header, with no pixel data after it, so the refusal has to come from these fields.
    // Byte 1 is the version, 3 here where the library's own writer puts 5; byte 3 is the bits per
    // pixel and byte 65 the planes.
    std::vector<uint8_t> header(128, 0);
    header[0] = 10;
    header[1] = 3;
    header[3] = 8;
    header[65] = 1;
    const std::string name = dir.write("v3.pcx", header);
    StoredForm form;
    // A value no parser would give, so the 0 expected below proves that a failed call clears the
    // form instead of leaving old contents.
    form.bitsPerPixel = 99;
    EXPECT_EQ(describeImageFile(name.c_str(), form), ErrorCode::BadFormat);
    EXPECT_EQ(form.bitsPerPixel, 0);
    EXPECT_STREQ(failureReason(), "PCX version 3 is not supported with 8 bits per pixel (only version 5)");
    EXPECT_EQ(describeImageFile(dir.file("missing.png").c_str(), form), ErrorCode::CannotOpenFile);
    // This file exists and can be read, so the error can only be about its name.
    const std::string text = dir.write("notes.txt", {'h', 'i'});
    EXPECT_EQ(describeImageFile(text.c_str(), form), ErrorCode::BadFileName);
}

}  // namespace
}  // namespace graphics
