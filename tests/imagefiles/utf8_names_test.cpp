// File names are UTF-8 on every system: a picture in a folder whose name lies
// outside any ANSI code page saves and loads again (on Windows through the
// names' UTF-16 form).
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

// Saves one small 8-bit picture under several non-ASCII names in a nested non-ASCII folder, then
// loads it back and compares size and pixels. Paths are put together as std::filesystem::path and
// turned into UTF-8 bytes by utf8(), because the image functions take plain char names.
std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(Utf8Names, APictureInAFolderNamedOutsideTheAnsiCodePageSavesAndLoads) {
    testing_support::TempDir dir;
    const std::filesystem::path folder = dir.path() / u8"Bilder" / u8"Grüße" / u8"Фото";
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> pixels(6 * 4);
    // The largest value is 23 * 11 = 253, so nothing wraps and the 24 pixels all differ.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 11);
    Palette colours;
    RasterInfo raster(pixels.data(), PixelFormat::Indexed8, 0, 6, 4);
    raster.palette = &colours;
    for (const char8_t* leaf : {u8"Straße.pcx", u8"снимок.bmp", u8"写真.png"}) {
        if (!testing_support::formatInThisBuild(utf8(leaf))) continue;
        const std::string name = utf8(folder / leaf);
        ASSERT_EQ(saveImageFile(name.c_str(), raster), ErrorCode::Ok) << name;
        // Looks the file up by its path rather than its UTF-8 bytes. Saving and loading could
        // otherwise agree on the same garbled name and still pass.
        EXPECT_TRUE(std::filesystem::exists(folder / leaf)) << name;
        RasterInfo loaded;
        ASSERT_EQ(loadImageFile(name.c_str(), loaded), ErrorCode::Ok) << name;
        EXPECT_EQ(loaded.width, 6);
        EXPECT_EQ(loaded.height, 4);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(std::vector<uint8_t>(loaded.pixels + y * loaded.pitch, loaded.pixels + y * loaded.pitch + 6),
                      std::vector<uint8_t>(pixels.begin() + y * 6, pixels.begin() + y * 6 + 6))
                << name << " row " << y;
        }
        RasterInfo::freePixels(loaded.pixels);
        delete loaded.palette;
    }
}

}  // namespace
}  // namespace graphics
