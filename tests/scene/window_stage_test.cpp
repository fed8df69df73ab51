// WindowStage on a headless display window: a long random scene whose screen,
// frame after frame, must equal a full redraw of the same scene; plus what the
// window's size, events and lifetime do to the stage.
#include "graphics/scene/window_stage.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/canvas/canvas.h"
#include "graphics/core/service_reset.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "platform/headless/headless_control.h"
#include "scene_script.h"

namespace scenetest {
namespace {

// Runs a WindowStage on a headless window and checks both the canvas and the pixels that reach the
// screen. The fixture registers the window class, openWindow makes the window, and a test then
// builds the stage on it, in that order. Resizes and mouse input are posted to the headless
// platform and take effect through the window procedure once pumpMessages has run. A tick draws
// and presents the changed areas, and the platform's log of copies shows which rectangles went to
// the screen and whether they were stretched.
constexpr const char* className = "SCENETEST";

// One run of the random scene. The seed picks the script's sequence, so a failing case can be run
// again with the same changes.
struct SceneCase {
    DirtyMode mode;
    bool backdrop;  // a full-size picture at the back, and no background fill
    bool effects;   // remapped, blended and perspective nodes
    uint32_t seed;
};

class WindowStageTest : public ::testing::Test {
protected:
    // The resets come before the registration, so that a test starts from fresh state and the
    // class belongs to that state.
    void SetUp() override {
        platform::headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
        platform::WindowClass windowClass;
        windowClass.name = className;
        windowClass.procedure = windowProc;
        ASSERT_TRUE(platform::registerClass(windowClass));
    }
    // The stage goes first because its destructor still works on the window, clearing
    // window->stage. The handle is read from the window object, so destroyWindow must come before
    // the delete, and the class is released once no window uses it. The window is null if
    // openWindow never ran.
    void TearDown() override {
        stage.reset();
        if (window) {
            platform::destroyWindow(window->hwnd);
            delete window;
        }
        platform::unregisterClass(className);
        platform::headless::reset();
        resetDisplayStateForTests();
    }

    void openWindow(int16_t width, int16_t height) {
        // Distinct colours, so that the screen tells indices apart.
        ColourTriple colours[256];
        for (int i = 0; i < 256; ++i) {
            // Red is the index itself, so no two entries are equal even though i * 7 wraps: index
            // 40 gives 280, stored as 24.
            colours[i] =
                ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
        }
        ErrorCode result = ErrorCode::Ok;
        // The size is passed twice, so canvas and client area start out equal and the stage begins
        // at one to one. The pointer is stored before the result is checked, which lets TearDown
        // clean up after a failed opening as well.
        window =
            new DisplayWindow(result, width, height, colours, className, "scene", platform::WindowStyle::Overlapped,
                              platform::UseDefaultPosition, platform::UseDefaultPosition, width, height);
        ASSERT_EQ(result, ErrorCode::Ok);
        mainWindow = window;
        platform::showWindow(window->hwnd);
    }

    // Empties the queue in one go. Tests call it between a resize or mouse message and the first
    // look at its effect.
    void pumpMessages() {
        platform::Message message;
        while (platform::peekMessage(message)) {
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
    }

    // Reads the client area row by row at its current size, so pictures taken before and after a
    // resize differ in length.
    std::vector<uint32_t> screen() const {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < window->clientHeight; ++y) {
            for (int x = 0; x < window->clientWidth; ++x) {
                pixels.push_back(platform::headless::screenPixel(window->hwnd, x, y));
            }
        }
        return pixels;
    }

    std::vector<uint8_t> canvasPixels() const {
        const RasterInfo& raster = window->canvas->raster;
        std::vector<uint8_t> pixels;
        for (int y = 0; y < raster.height; ++y) {
            // Rows lie pitch bytes apart, which may be more than the width. Copying width pixels
            // from each keeps padding out of the comparison and makes the index y * width + x.
            for (int x = 0; x < raster.width; ++x) pixels.push_back(raster.pixels[y * raster.pitch + x]);
        }
        return pixels;
    }

    void compareWithFullRedraws(const std::vector<SceneCase>& cases, int startNodes, int mostChanges, int frames);

    DisplayWindow* window = nullptr;
    // Kept in the fixture because a failed ASSERT leaves the test early; TearDown can then still
    // destroy the stage before the window.
    std::unique_ptr<WindowStage> stage;
};

// Index of the first difference, or -1.
template <typename T>
int firstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    // Different sizes count as a difference at index 0, so the caller fails and the loop never
    // reads past the shorter vector.
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return static_cast<int>(i);
    }
    return -1;
}

// Runs each case for the frames: the script changes the scene, a frame is
// drawn and shown, and then the canvas and the screen must not change when the
// whole canvas is drawn and shown again.
void WindowStageTest::compareWithFullRedraws(const std::vector<SceneCase>& cases, int startNodes, int mostChanges,
                                             int frames) {
    const int16_t width = window->canvas->raster.width;
    const int16_t height = window->canvas->raster.height;
    const Rect full{0, 0, width, height};
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " backdrop " << c.backdrop
                                          << " effects " << c.effects << " nodes " << startNodes);
        // With a backdrop the background index is 0, meaning no fill, since the picture covers
        // every pixel; otherwise the stage fills with 5.
        stage = std::make_unique<WindowStage>(window, 0, 0, c.mode, c.backdrop ? 0 : 5);
        PatternPicture backdrop(width, height, 0, 0, false, 150);
        if (c.backdrop) {
            // Screen-fixed: a scrolled-away backdrop would leave unfilled pixels,
            // where blended nodes pile up differently in a partial and a full redraw.
            auto* back = new ImageNode(stage.get(), NodePosition{0, 0, 100 * 256}, &backdrop.image);
            back->nodeFlags |= Node::ScreenFixed;
        }
        SceneScript script(*stage, c.seed, c.effects, startNodes, mostChanges);
        for (int frame = 0; frame < frames; ++frame) {
            script.step();
            platform::headless::advanceClock(17);
            updateAllStages();
            // Were the stage to fall back to FullRedraw, the comparison below would hold trivially
            // and prove nothing about the dirty areas.
            ASSERT_EQ(stage->mode, c.mode);

            // Both pictures must be taken before drawArea and present overwrite the canvas and the
            // screen.
            const std::vector<uint8_t> drawn = canvasPixels();
            const std::vector<uint32_t> shown = screen();
            stage->drawArea(full);
            const int staleDrawn = firstDifference(drawn, canvasPixels());
            // The index is turned back into a point: on a 160-wide canvas 325 is (5, 2). A
            // difference here means that a changed area was not recorded or was drawn wrongly.
            ASSERT_EQ(staleDrawn, -1) << "frame " << frame << ": canvas pixel (" << staleDrawn % width << ", "
                                      << staleDrawn / width << ") differs from a full redraw";
            // The canvas is known to be right by now, so a difference on the screen means that an
            // area was drawn but not copied. The canvas width also serves for screen points, as
            // the window stays at canvas size.
            stage->present(full);
            const int staleShown = firstDifference(shown, screen());
            ASSERT_EQ(staleShown, -1) << "frame " << frame << ": screen pixel (" << staleShown % width << ", "
                                      << staleShown / width << ") differs from a full redraw";
        }
        // The backdrop node points at a picture local to this pass, so the stage must go while
        // that picture exists. Leaving it to the next assignment would also build the new stage
        // before the old one is destroyed, and the old destructor would then run on a window
        // already taken over.
        stage.reset();
    }
}

TEST_F(WindowStageTest, DirtyRedrawShowsWhatAFullRedrawShows) {
    openWindow(160, 120);
    // Few nodes and few changes over many frames: areas stay small, and an error has 300 frames
    // per case in which to show. FullRedraw is not among the modes, as it would be compared with
    // itself.
    compareWithFullRedraws(
        {
            {DirtyMode::MergeUnion, true, false, 1},
            {DirtyMode::MergeSplit, true, false, 2},
            {DirtyMode::MergeUnion, false, false, 3},
            {DirtyMode::MergeSplit, false, false, 4},
            {DirtyMode::MergeUnion, true, true, 5},
            {DirtyMode::MergeSplit, false, true, 6},
        },
        12, 4, 300);
}

// A thousand nodes, many of them at the same depth, and a few hundred changes a frame.
TEST_F(WindowStageTest, DirtyRedrawOfAThousandNodesShowsWhatAFullRedrawShows) {
    openWindow(320, 240);
    // Here the load is in the frame and not in the number of frames: up to 300 changes among 1000
    // nodes make many areas that touch and overlap and must be merged.
    compareWithFullRedraws(
        {
            {DirtyMode::MergeSplit, true, false, 7},
            {DirtyMode::MergeUnion, false, true, 8},
            {DirtyMode::MergeSplit, false, true, 9},
        },
        1000, 300, 25);
}

TEST_F(WindowStageTest, FirstFrameDrawsAndPresentsEverythingThenOnlyChanges) {
    openWindow(64, 48);
    stage = std::make_unique<WindowStage>(window, 0, 0, DirtyMode::MergeUnion, 3);
    EXPECT_EQ(window->stage, stage.get());
    EXPECT_EQ(stage->canvas, window->canvas);
    auto* box = new BoxNode(stage.get(), at(10, 10, 1), 8, 8, 4);
    platform::headless::clearCopies();
    stage->tick();
    // The new box lies inside the whole-canvas area of the first frame, so it causes no copy of
    // its own.
    ASSERT_EQ(platform::headless::copies().size(), 1u);
    EXPECT_FALSE(platform::headless::copies()[0].stretched);
    EXPECT_EQ(platform::headless::copies()[0].target.right, 64);
    EXPECT_EQ(platform::headless::copies()[0].target.bottom, 48);

    platform::headless::clearCopies();
    stage->tick();
    EXPECT_TRUE(platform::headless::copies().empty()) << "nothing changed, nothing copied";

    // The box goes from x 10..18 to 30..38. The two places do not touch, so they stay two areas
    // instead of one that spans the gap.
    box->moveBy(toFixed(20), 0, 0);
    stage->tick();
    ASSERT_EQ(platform::headless::copies().size(), 2u) << "old and new rectangles apart";
    // The new place is copied first: its left edge is 10 + 20 = 30 and its right edge 38.
    const platform::Rect second = platform::headless::copies()[0].source;
    EXPECT_EQ(second.left, 30);
    EXPECT_EQ(second.right, 38);
}

TEST_F(WindowStageTest, AnUnevenStretchRedrawsAllUntilTheWindowIsBackAtItsSize) {
    openWindow(80, 60);
    stage = std::make_unique<WindowStage>(window, 0, 0, DirtyMode::MergeSplit, 3);
    stage->tick();
    // The width doubles but 90 / 60 is 1.5, so the stage cannot keep recording; scaleY is 60 * 256
    // / 90 = 170.67, cut to 170.
    platform::headless::resizeClient(window->hwnd, 160, 90);
    pumpMessages();
    EXPECT_EQ(stage->mode, DirtyMode::FullRedraw);
    EXPECT_EQ(stage->scaleX, 128);
    EXPECT_EQ(stage->scaleY, 170);

    platform::headless::clearCopies();
    stage->tick();
    ASSERT_EQ(platform::headless::copies().size(), 1u);
    EXPECT_TRUE(platform::headless::copies()[0].stretched);

    // Minimised, then back to the canvas size: the chosen mode again, and a
    // frame that changed one area copies that area alone.
    platform::headless::resizeClient(window->hwnd, 0, 0);
    pumpMessages();
    // A frame at client size zero has to pass without harming the stage, which must recover its
    // mode below.
    stage->tick();
    platform::headless::resizeClient(window->hwnd, 80, 60);
    pumpMessages();
    EXPECT_EQ(stage->mode, DirtyMode::MergeSplit);
    EXPECT_EQ(stage->scaleX, 256);
    stage->tick();  // the whole canvas once, on the way back
    platform::headless::clearCopies();
    stage->invalidate(Rect{10, 12, 20, 30});
    stage->tick();
    ASSERT_EQ(platform::headless::copies().size(), 1u);
    EXPECT_FALSE(platform::headless::copies()[0].stretched);
    EXPECT_EQ(platform::headless::copies()[0].source.left, 10);
    EXPECT_EQ(platform::headless::copies()[0].source.bottom, 30);
}

TEST_F(WindowStageTest, AWholeScaleCopiesOnlyTheChangedAreasScaled) {
    openWindow(80, 60);
    // No background: the stage shows what the canvas holds.
    stage = std::make_unique<WindowStage>(window, 0, 0, DirtyMode::MergeUnion, 0);
    for (int y = 0; y < 60; ++y) {
        // The values run from 10 to 209 and mostly step by 7 across and 1 down, so a copy shifted
        // by a pixel would show.
        for (int x = 0; x < 80; ++x) window->canvas->putPixelIndex(x, y, static_cast<uint8_t>(10 + (x * 7 + y) % 200));
    }
    platform::headless::resizeClient(window->hwnd, 240, 120);  // 3 by 2
    pumpMessages();
    EXPECT_EQ(stage->mode, DirtyMode::MergeUnion);
    // Puts the whole canvas on the screen once, so that the next tick has just the repainted block
    // to bring up to date.
    stage->tick();
    for (int y = 12; y < 30; ++y) {
        // Writing to the canvas directly tells the stage nothing; the invalidate call below has to
        // name the same block.
        for (int x = 10; x < 20; ++x) window->canvas->putPixelIndex(x, y, static_cast<uint8_t>(20 + x + y));
    }
    platform::headless::clearCopies();
    stage->invalidate(Rect{10, 12, 20, 30});
    stage->tick();
    ASSERT_EQ(platform::headless::copies().size(), 1u);
    const auto& copy = platform::headless::copies()[0];
    EXPECT_TRUE(copy.stretched);
    // The area is scaled edge by edge: x 10 and 20 times 3 give 30 and 60, y 12 and 30 times 2
    // give 24 and 60.
    EXPECT_EQ(copy.target.left, 30);
    EXPECT_EQ(copy.target.top, 24);
    EXPECT_EQ(copy.target.right, 60);
    EXPECT_EQ(copy.target.bottom, 60);

    // The screen holds the pixels a stretch of the whole canvas gives.
    std::vector<uint32_t> shown;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 240; ++x) shown.push_back(platform::headless::screenPixel(window->hwnd, x, y));
    }
    platform::DeviceContext* dc = platform::getDC(window->hwnd);
    // This overwrites the screen with a stretch of the whole canvas, which is why the pixels were
    // saved first. A scaled part that rounded differently at its edges would show up as a
    // mismatch.
    window->copyToDevice(dc, nullptr);
    platform::releaseDC(window->hwnd, dc);
    size_t i = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 240; ++x, ++i) {
            ASSERT_EQ(shown[i], platform::headless::screenPixel(window->hwnd, x, y)) << "at " << x << ", " << y;
        }
    }
}

TEST_F(WindowStageTest, MouseEventsOfItsWindowReachNodesInCanvasPixels) {
    openWindow(100, 100);
    stage = std::make_unique<WindowStage>(window, 0, 0, DirtyMode::MergeUnion, 0);
    auto* box = new BoxNode(stage.get(), at(40, 40, 1), 10, 10, 1, true);
    // Twice the canvas size, so window point (90, 95) becomes (45, 47), the half being cut off,
    // and falls inside the box at 40 to 50.
    platform::headless::resizeClient(window->hwnd, 200, 200);
    platform::headless::mouseMessage(window->hwnd, platform::MessageId::LeftButtonDown, 90, 95);
    pumpMessages();
    MouseEvent event;
    // The window procedure only queues the event; nodes see nothing until it is popped and
    // dispatched.
    ASSERT_TRUE(popMouseEvent(event));
    EXPECT_EQ(event.window, window);
    EXPECT_TRUE(stage->acceptsEvent(event));
    EXPECT_TRUE(dispatchMouseEvent(event));
    ASSERT_EQ(box->events.size(), 1u);
    EXPECT_EQ(box->events[0].kind, MouseEventKind::LeftDown);
    EXPECT_EQ(box->events[0].x, 45);
    EXPECT_EQ(box->events[0].y, 47);

    // Same point and kind, so the window pointer alone decides the refusal.
    MouseEvent elsewhere = event;
    elsewhere.window = nullptr;
    EXPECT_FALSE(stage->acceptsEvent(elsewhere)) << "another window's events are not this stage's";
    EXPECT_FALSE(dispatchMouseEvent(elsewhere));
}

TEST_F(WindowStageTest, DestroyedStageLeavesTheWindowAndANewOneTakesOver) {
    openWindow(64, 48);
    stage = std::make_unique<WindowStage>(window, 0, 0, DirtyMode::MergeUnion, 0);
    stage.reset();
    EXPECT_EQ(window->stage, nullptr);
    // A resize now must not reach the destroyed stage.
    platform::headless::resizeClient(window->hwnd, 100, 100);
    pumpMessages();
    // The window goes on handling its own size without a stage.
    EXPECT_EQ(window->clientWidth, 100);

    stage = std::make_unique<WindowStage>(window, 0, 0, DirtyMode::MergeUnion, 0);
    EXPECT_EQ(window->stage, stage.get());
    // The canvas is still 64 by 48 and the client area 100 by 100, which is no whole factor, so
    // the constructor itself has to apply the viewport rule and not wait for a resize.
    EXPECT_EQ(stage->mode, DirtyMode::FullRedraw) << "made on a window that no longer has the canvas size";
}

}  // namespace
}  // namespace scenetest
