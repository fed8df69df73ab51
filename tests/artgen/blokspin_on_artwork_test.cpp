// blokspin on the artwork the build painted, on the headless backend with a
// virtual clock: textured cubes tumble over the backdrop in the sheet's colours.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "graphics/canvas/canvas.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"
#include "programs/cubes/blokspin.h"
#include "tests/artgen/artwork_files.h"

namespace {

namespace headless = platform::headless;
using artwork_test::Picture;

// Called both before and after the run, so the demo starts without state from an earlier test and
// leaves none behind for a later one.
void freshProcess() {
    headless::reset();
    graphics::resetDisplayStateForTests();
    graphics::resetCoreServicesForTests();
}

TEST(BlokspinOnTheArtwork, CubesTumbleOverTheBackdropInTheSheetsColours) {
    Picture backdrop;
    ASSERT_EQ(artwork_test::loadPicture("texback.pcx", backdrop), graphics::ErrorCode::Ok);
    ASSERT_EQ(backdrop.raster.width, blokspin::canvasWidth)
        << "the check below assumes a backdrop that fills the window";
    ASSERT_EQ(backdrop.raster.height, blokspin::canvasHeight);
    freshProcess();
    // The working directory belongs to the whole process, so it is saved here and put back after
    // the run. No fatal assertion may come between the two, as its early return would skip the
    // restore.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(PALETTE8_ART_DIR);

    int cubePixels = 0, outsideProgramColours = 0, wrongOnScreen = 0;
    std::set<uint8_t> cubeColours;
    int frame = 0;
    bool looked = false;
    headless::setIdleHandler([&] {
        const auto open = headless::windows();
        // Until exactly one window is open, neither the clock nor the frame count moves, which
        // also keeps open[0] valid below.
        if (open.size() != 1) return;
        headless::advanceClock(20);
        // Twenty seconds in, several cubes are near enough to show their faces.
        if (++frame != 1000) return;
        looked = true;
        const graphics::RasterInfo& canvas = graphics::mainWindow->canvas->raster;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                const uint8_t index = canvas.pixels[y * canvas.pitch + x];
                if (index < 10 || index > 245) ++outsideProgramColours;
                // Both pictures have the same size, as asserted above, but each steps by its own
                // pitch. A cube pixel that happens to share the backdrop's index is not counted,
                // so cubePixels is a lower bound.
                if (index != backdrop.raster.pixels[y * backdrop.raster.pitch + x]) {
                    ++cubePixels;
                    cubeColours.insert(index);
                }
                const platform::DibColour c = graphics::mainWindow->bitmapInfo.colours[index];
                // Packed as 0xRRGGBB: red 1, green 2, blue 3 gives 0x010203.
                const uint32_t shown = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
                if (headless::screenPixel(open[0], x, y) != shown) ++wrongOnScreen;
            }
        }
        headless::pressKey(open[0], platform::Key::Escape, 27);
    });
    const int exitCode = blokspin::runBlokspin();
    // The handler refers to locals of this test by reference, so it must be gone before they are.
    headless::setIdleHandler(nullptr);
    std::filesystem::current_path(previous);
    freshProcess();

    EXPECT_EQ(exitCode, 0);
    // If the demo ended before frame 1000, the counters expected to be zero would pass untouched;
    // this check rules that out.
    EXPECT_TRUE(looked) << "the demo ran twenty seconds";
    EXPECT_GT(cubePixels, 2000);
    EXPECT_GT(cubeColours.size(), 24u) << "the cubes show textures, not flat faces";
    EXPECT_EQ(outsideProgramColours, 0);
    EXPECT_EQ(wrongOnScreen, 0);
}

}  // namespace
