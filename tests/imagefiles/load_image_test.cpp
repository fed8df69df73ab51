// loadImageFile: the extension chooses the codec, and failed loads leave a clean descriptor.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "imagefiles/pcx_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {
namespace {

using graphics::ErrorCode;
using graphics::RasterInfo;

// Run byte 0xC2 means two copies of the next byte, so the single row decodes to 9 9. The colour
// table follows the pixels, and the bytes are built once, on the first call.
const std::vector<uint8_t>& smallPcx() {
    static const std::vector<uint8_t> bytes =
        concat(concat(pcxHeader({.width = 2, .height = 1}), {0xC2, 9}), pcxColourTable());
    return bytes;
}

// Every case loads the same PCX bytes, so only the name can change the result. Case is ignored and
// the first three letters after the dot decide: pcxold loads as pcx, while pc is too short to
// match.
TEST(LoadImageFile, ExtensionChoosesTheCodec) {
    struct Case {
        const char* name;
        ErrorCode result;
    };
    // The BMP codec is handed these PCX bytes and must refuse them.
    const Case cases[] = {
        {"sky.pcx", ErrorCode::Ok},
        {"SKY.PCX", ErrorCode::Ok},
        {"Sky.Pcx", ErrorCode::Ok},
        {"picture.pcxold", ErrorCode::Ok},
        {"photo.bmp", ErrorCode::BadFormat},
        {"photo.dib", ErrorCode::BadFormat},
        {"photo.rle", ErrorCode::BadFormat},
        {"picture.pc", ErrorCode::BadFileName},
        {"picture.", ErrorCode::BadFileName},
        {"picture", ErrorCode::BadFileName},
        {"photo.jpg", ErrorCode::BadFileName},
    };
    for (const Case& c : cases) {
        LoadedPicture pic(smallPcx(), c.name);
        EXPECT_EQ(pic.result, c.result) << c.name;
        if (pic.result == ErrorCode::Ok) {
            EXPECT_EQ(pic.rows(), (std::vector<uint8_t>{9, 9})) << c.name;
        } else {
            // LoadedPicture starts with stale non-null pointers, so null here shows that the
            // loader cleared them.
            EXPECT_EQ(pic.raster.pixels, nullptr) << c.name;
            EXPECT_EQ(pic.raster.palette, nullptr) << c.name;
        }
    }
}

// Neither file name has a dot, so the search runs back into the folder name. For old.pcx/photo the
// text after the dot starts with pcx and the load succeeds; for old.dir/photo it starts with dir,
// which names no codec.
TEST(LoadImageFile, LastDotOfThePathCounts) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "old.pcx");
    std::filesystem::create_directories(dir.path() / "old.dir");
    const std::string pcxDirFile = dir.write("old.pcx/photo", smallPcx());
    const std::string dirDirFile = dir.write("old.dir/photo", smallPcx());

    RasterInfo picture;
    ASSERT_EQ(graphics::loadImageFile(pcxDirFile.c_str(), picture), ErrorCode::Ok);
    releasePicture(picture);

    EXPECT_EQ(graphics::loadImageFile(dirDirFile.c_str(), picture), ErrorCode::BadFileName);
    EXPECT_EQ(picture.pixels, nullptr);
    EXPECT_EQ(picture.palette, nullptr);
}

// Even a name with an unknown extension or none gives CannotOpenFile, so opening is tried before
// the extension is judged. Failures after opening clear the pointers instead.
TEST(LoadImageFile, MissingFileLeavesTheDescriptorAlone) {
    TempDir dir;
    uint8_t marker = 0;
    for (const char* name : {"missing.pcx", "missing.jpg", "missing"}) {
        RasterInfo picture;
        picture.pixels = &marker;
        picture.width = 77;
        EXPECT_EQ(graphics::loadImageFile(dir.file(name).c_str(), picture), ErrorCode::CannotOpenFile) << name;
        EXPECT_EQ(picture.pixels, &marker) << name;
        EXPECT_EQ(picture.width, 77) << name;
    }
}

}  // namespace
}  // namespace testing_support
