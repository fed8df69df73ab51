// A picture without colours of its own is saved with the colours of the
// program's window; with no window, with black.
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/failure_reason.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "graphics/imagefiles/image_file.h"
#include "platform/headless/headless_control.h"
#include "support/build_features.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

// Each test starts with reset services and a registered window class but no window. A test that
// wants a window's colours makes one itself, so the same save can be tried with and without it.
class SavingWithWindow : public ::testing::Test {
protected:
    // The resets come before the registration because the class must be registered on the freshly
    // reset platform; a window of class SAVETEST can then be made by name.
    void SetUp() override {
        platform::headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
        platform::WindowClass windowClass;
        windowClass.name = "SAVETEST";
        windowClass.procedure = windowProc;
        windowClass.cursor = platform::arrowCursor();
        ASSERT_TRUE(platform::registerClass(windowClass));
    }
    void TearDown() override {
        platform::headless::reset();
        resetDisplayStateForTests();
    }

    // Saves a 2x1 palette-less picture and loads it back with its colour table.
    RasterInfo saveAndLoad(const char* leaf) {
        // The picture is given this local array and no palette, so the save has to find its
        // colours elsewhere. The values 12 and 200 are the indices the caller looks up afterwards.
        uint8_t pixels[2] = {12, 200};
        const RasterInfo picture(pixels, PixelFormat::Indexed8, 0, 2, 1);
        const std::string name = dir.file(leaf);
        EXPECT_EQ(saveImageFile(name.c_str(), picture), ErrorCode::Ok) << leaf;
        RasterInfo loaded;
        // The loaded picture goes back to the caller, who hands it to releasePicture when done.
        EXPECT_EQ(loadImageFile(name.c_str(), loaded), ErrorCode::Ok) << leaf;
        return loaded;
    }

    testing_support::TempDir dir;
};

TEST_F(SavingWithWindow, WritersTakeTheWindowsColours) {
    std::vector<ColourTriple> colours(256);
    // Each index gets a distinct colour, so a shifted or swapped table shows: index 12 is (12, 6,
    // 243) and index 200 is (200, 100, 55).
    for (int i = 0; i < 256; ++i) colours[i] = ColourTriple{uint8_t(i), uint8_t(i / 2), uint8_t(255 - i)};
    // Starts as an error so that the Ok checked below can only have come from the constructor.
    ErrorCode result = ErrorCode::ReadError;
    auto window = std::make_unique<DisplayWindow>(result, 4, 4, colours.data(), "SAVETEST", "Save",
                                                  platform::WindowStyle::Overlapped, platform::UseDefaultPosition,
                                                  platform::UseDefaultPosition, 4, 4);
    ASSERT_EQ(result, ErrorCode::Ok);
    for (const char* leaf : {"window.pcx", "window.bmp"}) {
        RasterInfo loaded = saveAndLoad(leaf);
        ASSERT_NE(loaded.palette, nullptr) << leaf;
        EXPECT_EQ(loaded.palette->colours[12], colours[12]) << leaf;
        EXPECT_EQ(loaded.palette->colours[200], colours[200]) << leaf;
        releasePicture(loaded);
    }
}

// With neither a palette nor a window there are no colours: refused with a reason.
TEST_F(SavingWithWindow, WithoutAWindowThePictureIsRefused) {
    for (const char* leaf : {"none.pcx", "none.bmp", "none.png", "none.tga", "none.gif"}) {
        // A format left out of this build is skipped, since its save could not be expected to give
        // the reason checked here.
        if (!testing_support::formatInThisBuild(leaf)) continue;
        uint8_t pixels[2] = {12, 200};
        const RasterInfo picture(pixels, PixelFormat::Indexed8, 0, 2, 1);
        EXPECT_EQ(saveImageFile(dir.file(leaf).c_str(), picture), ErrorCode::BadFormat) << leaf;
        EXPECT_STREQ(failureReason(), "the 8-bit picture has no palette and there is no window to take colours from")
            << leaf;
        // The refusal must leave no empty or half-written file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file(leaf))) << leaf;
    }
}

}  // namespace
}  // namespace graphics
