// The App front door on the headless backend: the window it opens, both loops
// (a program's own while (app.frame()) and run()), what a frame shows, input,
// closing and exit codes, the stage, and a failed start.
#include "graphics/app/app.h"

#include <vector>

#include <gtest/gtest.h>

#include "graphics/canvas/shapes.h"
#include "graphics/display/display_reset.h"
#include "graphics/scene/image_node.h"
#include "platform/headless/headless_control.h"

namespace graphics {
namespace {

namespace headless = platform::headless;

// The headless backend, the core services and the display state are shared by the tests in this
// process, so each test resets them before it starts and again afterwards. An App made in a test
// is a local and is already destroyed when TearDown runs.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
    }
    void TearDown() override {
        // Some tests install a handler that moves the clock; removed here, it cannot move the time
        // of the next test.
        headless::setIdleHandler(nullptr);
        headless::reset();
        resetDisplayStateForTests();
    }
};

// Packs a colour as 0xRRGGBB, the form the tests compare with screenPixel: yellow is 0xFFFF00.
uint32_t rgb(uint8_t red, uint8_t green, uint8_t blue) { return uint32_t{red} << 16 | uint32_t{green} << 8 | blue; }

TEST_F(AppTest, OpensAShownWindowOfTheSizeWithItsColours) {
    App app(64, 40, "Hello");
    ASSERT_EQ(app.result(), ErrorCode::Ok);
    const auto windows = headless::windows();
    ASSERT_EQ(windows.size(), 1u);
    headless::WindowInfo info;
    ASSERT_TRUE(headless::windowInfo(windows[0], info));
    EXPECT_EQ(info.title, "Hello");
    EXPECT_TRUE(info.shown);
    EXPECT_EQ(info.clientWidth, 64);
    EXPECT_EQ(info.clientHeight, 40);
    EXPECT_EQ(app.canvas().raster.width, 64);
    // The same address, not equal colours: the canvas uses the App's own palette object.
    EXPECT_EQ(app.canvas().raster.palette, &app.palette());
    // The default colours: a cube from entry 10 and greys up to 245.
    EXPECT_EQ(app.palette().colours[10], (ColourTriple{0, 0, 0}));
    EXPECT_EQ(app.palette().colours[225], (ColourTriple{255, 255, 255}));
    // The cube has six steps per channel, at 10 + 36 * red + 6 * green + blue with steps 0 to 5.
    // Full red is 190, full blue 15 and white 10 + 180 + 30 + 5 = 225.
    EXPECT_EQ(app.colour(255, 0, 0), 10 + 5 * 36);
    EXPECT_EQ(app.colour(0, 0, 255), 10 + 5);
}

TEST_F(AppTest, AFrameShowsWhatWasDrawnBeforeIt) {
    App app(32, 16, "Draw");
    ASSERT_EQ(app.result(), ErrorCode::Ok);
    // Shows the canvas before anything is drawn, so the red checked later can only come from the
    // second call.
    ASSERT_TRUE(app.frame());
    Canvas& canvas = app.canvas();
    canvas.setColorIndex(app.colour(255, 0, 0));
    canvas.fillRect(Rect{0, 0, 32, 16});
    platform::Window* window = headless::windows().at(0);
    EXPECT_NE(headless::screenPixel(window, 5, 5), rgb(255, 0, 0)) << "not shown before the next frame";
    ASSERT_TRUE(app.frame());
    EXPECT_EQ(headless::screenPixel(window, 5, 5), rgb(255, 0, 0));
    EXPECT_EQ(app.frameCount(), 2u);
}

TEST_F(AppTest, EscapeClosesTheLoopWithExitCodeZeroAndKeysAndMouseAreSeen) {
    App app(32, 16, "Keys");
    ASSERT_EQ(app.result(), ErrorCode::Ok);
    platform::Window* window = headless::windows().at(0);
    ASSERT_TRUE(app.frame());
    // The messages are sent before frame() is called, and the key and mouse state is read after
    // it, once the frame has had its chance to handle them.
    headless::pressKey(window, platform::Key::Right);
    headless::mouseMessage(window, platform::MessageId::MouseMove, 7, 9);
    ASSERT_TRUE(app.frame());
    EXPECT_TRUE(app.keyDown(platform::Key::Right));
    EXPECT_FALSE(app.keyDown(platform::Key::Left));
    EXPECT_EQ(app.mouse().x, 7);
    EXPECT_EQ(app.mouse().y, 9);
    headless::pressKey(window, platform::Key::Escape);
    // Escape may take effect in the very next call or in the one after, so frames ends as 0 or 1.
    // The bound of 10 keeps a loop that does not close from hanging the test.
    int frames = 0;
    while (app.frame() && frames < 10) ++frames;
    EXPECT_LE(frames, 1) << "Escape ends the loop by the next frame";
    // Once closed, frame() keeps answering false, and the window is gone while the App object
    // still exists.
    EXPECT_FALSE(app.frame());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(AppTest, EscapeCanBeLeftToTheProgramAndCloseEndsTheLoop) {
    App app(32, 16, "Own keys");
    ASSERT_EQ(app.result(), ErrorCode::Ok);
    app.escapeQuits = false;
    platform::Window* window = headless::windows().at(0);
    headless::pressKey(window, platform::Key::Escape);
    // Two calls, because a closing Escape may let one more frame through; the second shows that
    // the loop really goes on.
    ASSERT_TRUE(app.frame());
    ASSERT_TRUE(app.frame());
    EXPECT_TRUE(app.keyDown(platform::Key::Escape));
    app.close();
    EXPECT_FALSE(app.frame());
}

TEST_F(AppTest, RunCallsTheFrameUntilItAnswersFalseAndTimeMoves) {
    App app(32, 16, "Run");
    ASSERT_EQ(app.result(), ErrorCode::Ok);
    // Each idle call moves the headless clock by 20 ms, so a gap of 20 means one idle call between
    // two frames.
    headless::setIdleHandler([] { headless::advanceClock(20); });
    std::vector<uint32_t> gaps;
    const int code = app.run([&] {
        gaps.push_back(app.frameMilliseconds());
        // The fifth call sees a size of 5 and answers false, so the callback runs exactly five
        // times. The first gap is 0 because no frame came before it.
        return gaps.size() < 5;
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(gaps.size(), 5u);
    EXPECT_EQ(gaps[0], 0u);
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], 20u) << "frame " << i;
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(AppTest, TheQuitMessagesCodeIsTheExitCode) {
    App app(32, 16, "Quit");
    ASSERT_EQ(app.result(), ErrorCode::Ok);
    ASSERT_TRUE(app.frame());
    // Any code other than 0 would do; 0 is also what a normal close gives and would prove nothing.
    platform::postQuitMessage(7);
    EXPECT_FALSE(app.frame());
    EXPECT_EQ(app.exitCode(), 7);
}

TEST_F(AppTest, WithAStageTheNodesMoveAndOnlyTheirAreasAreCopied) {
    App app(64, 32, "Stage");
    ASSERT_EQ(app.result(), ErrorCode::Ok);
    headless::setIdleHandler([] { headless::advanceClock(100); });
    // The image is built on this array, which is declared after the App but in the same scope, so
    // it stays valid for the frames below.
    uint8_t pixels[4 * 4];
    for (uint8_t& p : pixels) p = app.colour(255, 255, 0);
    RasterImage block(pixels, PixelFormat::Indexed8, 0, 4, 4);
    auto* node = new ImageNode(&app.stage(), NodePosition{0, toFixed(10), toFixed(1)}, &block);
    node->setVelocity(toFixed(50), 0, 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.frame());
    // Drops the copies recorded while the window opened and the first three frames ran, so the
    // loop below judges the fourth frame alone.
    headless::clearCopies();
    ASSERT_TRUE(app.frame());
    EXPECT_GT(fixedToInt(node->x), 5);
    platform::Window* window = headless::windows().at(0);
    // The 4 by 4 block covers rows 10 to 13, so one column in and row 11 lies inside it wherever
    // it has moved to.
    EXPECT_EQ(headless::screenPixel(window, fixedToInt(node->x) + 1, 11), rgb(255, 255, 0));
    ASSERT_FALSE(headless::copies().empty());
    for (const headless::CopyRecord& copy : headless::copies()) {
        EXPECT_LT(copy.source.right - copy.source.left, 64) << "a copy of the changed area, not the whole canvas";
    }
}

TEST_F(AppTest, AFailedStartSaysWhyAndDoesNothing) {
    // Set before the App is made, because the window is created in its constructor.
    headless::failNext(platform::Operation::CreateWindow);
    App app(32, 16, "Refused");
    EXPECT_NE(app.result(), ErrorCode::Ok);
    EXPECT_FALSE(app.frame());
    // The callback would answer true forever, so run() returns only if a failed start keeps it
    // from looping.
    EXPECT_EQ(app.run([] { return true; }), 0);
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(AppTest, OneAfterAnotherInOneProcess) {
    for (int i = 0; i < 2; ++i) {
        App app(16, 16, "Again");
        ASSERT_EQ(app.result(), ErrorCode::Ok) << i;
        ASSERT_TRUE(app.frame()) << i;
        ASSERT_TRUE(app.frame()) << i;
    }
    // Each App ended with its pass of the loop, so no window and no bitmap may be left by now.
    EXPECT_TRUE(headless::windows().empty());
    EXPECT_EQ(headless::liveObjects().bitmaps, 0);
}

}  // namespace
}  // namespace graphics
