// Fullscreen display windows on the headless backend: the picture at the
// largest whole scale, centred on black, or stretched; points mapped back to
// canvas pixels; Alt+Enter and F11; and the way back to the window.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/canvas/canvas.h"
#include "graphics/core/service_reset.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "graphics/display/input_state.h"
#include "graphics/scene/window_stage.h"
#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"

namespace graphics {
namespace {

namespace headless = platform::headless;
namespace Key = platform::Key;
using platform::MessageId;

// Switches a 320 by 200 display window on the headless screen between windowed and fullscreen, by
// keystroke or direct call, and checks the picture rectangle, the pixels shown and the mapping of
// points. Simulated input waits as messages until takeAll hands it on for dispatch, so a test
// drains the queue before it looks at the result. Tests that need a stage build it on the window
// before going fullscreen, so the stage has to follow the change.
constexpr const char* className = "FULLTEST";
constexpr uint8_t pictureIndex = 100;

class FullscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
        platform::WindowClass windowClass{className, windowProc, 0x100B, platform::arrowCursor()};
        ASSERT_TRUE(platform::registerClass(windowClass));
        // All 256 entries hold one colour that is not black, so picture and border can be told
        // apart whichever index a pixel has.
        std::vector<ColourTriple> colours(256, ColourTriple{200, 150, 100});
        // Starts as an error, so the check for Ok passes only if the constructor reports success
        // itself.
        ErrorCode result = ErrorCode::ReadError;
        window = std::make_unique<DisplayWindow>(result, 320, 200, colours.data(), className, "Full",
                                                 platform::WindowStyle::Overlapped, 50, 60, 320, 200);
        ASSERT_EQ(result, ErrorCode::Ok);
        window->fullscreenKeys = true;
        mainWindow = window.get();
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) window->canvas->putPixelIndex(x, y, pictureIndex);
        }
        platform::showWindow(window->hwnd);
        takeAll();
    }
    void TearDown() override {
        // The stage was built on a raw pointer to the window, so it is destroyed first, and the
        // backend is reset after both.
        stage.reset();
        window.reset();
        headless::reset();
        resetDisplayStateForTests();
    }
    // Loops until no message is waiting. A Quit message ends the loop without being dispatched.
    static void takeAll() {
        platform::Message message;
        while (platform::peekMessage(message) && message.id != MessageId::Quit) {
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
    }
    uint32_t pixel(int x, int y) const { return headless::screenPixel(window->hwnd, x, y); }
    void pressF11() {
        headless::pressKey(window->hwnd, Key::function(11));
        headless::releaseKey(window->hwnd, Key::function(11));
        takeAll();
    }

    std::unique_ptr<DisplayWindow> window;
    std::unique_ptr<WindowStage> stage;
};

TEST_F(FullscreenTest, F11ShowsTheCanvasAtTheLargestWholeScaleCentredOnBlack) {
    stage = std::make_unique<WindowStage>(window.get(), 0, 0, DirtyMode::MergeUnion, 0);
    pressF11();
    ASSERT_TRUE(window->isFullscreen());
    EXPECT_EQ(window->clientWidth, 1024);
    EXPECT_EQ(window->clientHeight, 768);
    // 3 times 320 by 200 is the most that fits in 1024 by 768.
    EXPECT_EQ(window->picture, (Rect{32, 84, 992, 684}));
    EXPECT_TRUE(window->copiesAreas());
    // The picture is 960 by 600, which leaves 64 columns and 168 rows; half of each gives the
    // origin 32, 84. The right and bottom edges, 992 and 684, lie one past the last picture pixel.
    EXPECT_EQ(stage->viewport, window->picture);
    EXPECT_EQ(stage->mode, DirtyMode::MergeUnion) << "a whole scale keeps recording";

    // Whatever was on screen, a whole copy leaves black borders.
    platform::DeviceContext* dc = platform::getDC(window->hwnd);
    // Spreads the picture's colour over the whole screen, borders included, so the black expected
    // below has to come from copyToDevice and not from what was there before.
    platform::stretchArea(dc, 0, 0, 1024, 768, window->dc, 0, 0, 320, 200);
    window->copyToDevice(dc, nullptr);
    platform::releaseDC(window->hwnd, dc);
    const uint32_t shown = pixel(500, 400);
    EXPECT_EQ(shown, 0x6496C8u);  // red 100, green 150, blue 200
    // Pairs of neighbouring points straddle the four edges, such as 31 and 32 on the left or 683
    // and 684 at the bottom, so a picture one pixel off fails.
    const struct {
        int x, y;
        bool inPicture;
    } points[] = {{0, 0, false},    {31, 400, false}, {32, 400, true},  {991, 400, true},  {992, 400, false},
                  {500, 83, false}, {500, 84, true},  {500, 683, true}, {500, 684, false}, {1023, 767, false}};
    for (const auto& p : points) {
        EXPECT_EQ(pixel(p.x, p.y), p.inPicture ? shown : 0u) << "at " << p.x << ", " << p.y;
    }
}

// The origin is subtracted and the rest divided by 3, rounding down. Screen 334, 235 is 302, 151
// inside the picture and gives 100, 50. Left of and above the picture the rounding still goes
// down: 31 gives -1, not 0, and 0 gives -32 / 3, which is -11.
TEST_F(FullscreenTest, PointsOnScreenMapBackToCanvasPixels) {
    stage = std::make_unique<WindowStage>(window.get(), 0, 0, DirtyMode::MergeUnion, 0);
    pressF11();
    const struct {
        int x, y, canvasX, canvasY;
    } points[] = {{32, 84, 0, 0},
                  {32 + 3 * 100 + 2, 84 + 3 * 50 + 1, 100, 50},
                  {991, 683, 319, 199},
                  {31, 83, -1, -1},
                  {0, 0, -11, -28}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.x);
        headless::mouseMessage(window->hwnd, MessageId::LeftButtonDown, p.x, p.y);
        takeAll();
        EXPECT_EQ(mouseState().x, p.canvasX);
        EXPECT_EQ(mouseState().y, p.canvasY);
    }
    // The stage works through the same picture, with its 8-bit factors.
    int16_t cx = 0, cy = 0;
    stage->toCanvasPoint(32 + 3 * 100 + 2, 84 + 3 * 50 + 1, cx, cy);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(cy, 50);
}

TEST_F(FullscreenTest, AltEnterTurnsItOffAndTheWindowGetsItsSizeBack) {
    pressF11();
    ASSERT_TRUE(window->isFullscreen());
    // Alt is left down while Return arrives, since the pair makes the shortcut; F11 turned
    // fullscreen on, so either shortcut undoes the other.
    headless::pressKey(window->hwnd, Key::LeftAlt);
    headless::pressKey(window->hwnd, Key::Return);
    takeAll();
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(window->clientWidth, 320);
    EXPECT_EQ(window->clientHeight, 200);
    EXPECT_EQ(window->picture, (Rect{0, 0, 320, 200}));
    headless::WindowInfo info;
    ASSERT_TRUE(headless::windowInfo(window->hwnd, info));
    EXPECT_EQ(info.x, 50);
    EXPECT_EQ(info.y, 60);

    // Return alone, and a repeated F11, change nothing.
    headless::releaseKey(window->hwnd, Key::LeftAlt);
    headless::pressKey(window->hwnd, Key::Return, 13);
    // The last argument marks the press as an auto-repeat, so holding F11 down does not flip the
    // window back and forth.
    headless::pressKey(window->hwnd, Key::function(11), 0, true);
    takeAll();
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(FullscreenTest, WithoutTheKeysOnlyTheProgramTurnsItOn) {
    window->fullscreenKeys = false;
    pressF11();
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_TRUE(window->setFullscreen(true));
    takeAll();
    EXPECT_TRUE(window->isFullscreen());
}

// Both cases end at a scale that is not whole: 1024 / 320 is 3.2, and a 300 by 180 screen is
// smaller than the canvas, so WholeScale has no factor that fits and falls back to covering the
// screen. In both, copiesAreas answers false.
TEST_F(FullscreenTest, StretchedOrOnASmallScreenThePictureCoversTheScreen) {
    const struct {
        ScreenFit fit;
        int screenWidth, screenHeight;
    } cases[] = {{ScreenFit::Stretch, 1024, 768}, {ScreenFit::WholeScale, 300, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        window->fullscreenFit = c.fit;
        headless::setScreenSize(c.screenWidth, c.screenHeight);
        ASSERT_TRUE(window->setFullscreen(true));
        takeAll();
        EXPECT_EQ(window->picture,
                  (Rect{0, 0, static_cast<int16_t>(c.screenWidth), static_cast<int16_t>(c.screenHeight)}));
        EXPECT_FALSE(window->copiesAreas());
        // Back to the window before the next case, so its fit and screen size are applied by a
        // fresh switch.
        ASSERT_TRUE(window->setFullscreen(false));
        takeAll();
    }
}

}  // namespace
}  // namespace graphics
