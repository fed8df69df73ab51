// The display window on the headless backend: construction and its failures,
// copies one to one and stretched, palette messages, input and the whole loop.
#include "graphics/display/display_window.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/canvas/canvas.h"
#include "graphics/colour/window_colours.h"
#include "graphics/core/input_queue.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/identity_palette.h"
#include "graphics/display/system_palette.h"
#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"
#include "support/failing_allocation.h"

namespace graphics {
namespace {

namespace headless = platform::headless;
using platform::MessageId;

constexpr const char* className = "TESTWINDOW";
constexpr uint32_t classStyle = 0x100B;

// In each entry the three channels differ from one another (entry 100 holds 100, 155 and 49), so
// swapped channels show up in a comparison, and no entry is black, the value the tests expect of
// untouched screen pixels.
std::vector<ColourTriple> numberedColours() {
    std::vector<ColourTriple> colours(256);
    for (int i = 0; i < 256; ++i) {
        colours[i] =
            ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x55)};
    }
    return colours;
}

// Packs a colour as 0xRRGGBB, the form in which the tests compare it with headless::screenPixel.
uint32_t screenColour(const ColourTriple& c) { return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue; }

// Bitmap pixel (x, y) holds a value from the free range, different for neighbours.
uint8_t patternValue(int x, int y) { return static_cast<uint8_t>(10 + (x * 7 + y * 13) % 236); }

// Writes palette indices, not colours. They lie in 10 to 245, clear of the ten entries at either
// end that the system keeps for itself, so a copied pixel must show the window's own colour.
void drawPattern(Canvas& canvas) {
    for (int y = 0; y < canvas.raster.height; ++y) {
        for (int x = 0; x < canvas.raster.width; ++x) {
            canvas.putPixelIndex(x, y, patternValue(x, y));
        }
    }
}

// Dispatches every waiting message, as a program's loop does between frames.
void dispatchWaiting() {
    platform::Message message;
    // Ends when the queue is empty or a quit message turns up, which is not dispatched.
    // Translating comes before dispatching because it is what turns key presses into the character
    // messages that InputGoesIntoTheQueues relies on.
    while (platform::peekMessage(message) && message.id != MessageId::Quit) {
        platform::translateMessage(message);
        platform::dispatchMessage(message);
    }
}

// Gives each test a freshly reset backend with the window class registered, and owns the windows
// the test makes. Tests hold plain pointers, which stay valid until the entry is erased from
// windows or the vector is cleared.
class DisplayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
        // -1 switches the forced allocation failures off, in case an earlier test left one armed.
        testing_support::failNothrowAllocationAfter(-1);
        platform::WindowClass windowClass;
        windowClass.name = className;
        windowClass.procedure = windowProc;
        windowClass.style = classStyle;
        windowClass.cursor = platform::arrowCursor();
        // A fatal failure here makes GoogleTest skip the test body, so tests can count on the
        // class being there.
        ASSERT_TRUE(platform::registerClass(windowClass));
    }
    void TearDown() override {
        // The windows go first: their destructors release backend objects, which has to happen
        // before the backend is reset. Left to the fixture's own destructor, they would be
        // destroyed after it.
        windows.clear();
        headless::reset();
        resetDisplayStateForTests();
    }

    // Returns the window even when construction failed; result tells the two apart. The unique_ptr
    // may move as the vector grows, but the window it points to does not.
    DisplayWindow* make(ErrorCode& result, int16_t width, int16_t height, int16_t clientWidth, int16_t clientHeight) {
        windows.push_back(std::make_unique<DisplayWindow>(
            result, width, height, colours.data(), className, "Test", platform::WindowStyle::Overlapped,
            platform::UseDefaultPosition, platform::UseDefaultPosition, clientWidth, clientHeight));
        return windows.back().get();
    }
    DisplayWindow* makeOk(int16_t width = 320, int16_t height = 200) {
        // Starts from an error, so a constructor that forgot to set the result would fail the
        // check below. That check is an EXPECT because GoogleTest's ASSERT macros cannot be used
        // in a function that returns a value.
        ErrorCode result = ErrorCode::ReadError;
        DisplayWindow* window = make(result, width, height, width, height);
        EXPECT_EQ(result, ErrorCode::Ok);
        return window;
    }

    std::vector<ColourTriple> colours = numberedColours();
    std::vector<std::unique_ptr<DisplayWindow>> windows;
};

TEST_F(DisplayWindowTest, ConstructionMakesAHiddenWindowOfTheClientSizeAndAnIdentityBitmap) {
    DisplayWindow* window = makeOk(320, 200);
    headless::WindowInfo info;
    ASSERT_TRUE(headless::windowInfo(window->hwnd, info));
    EXPECT_EQ(info.clientWidth, 320) << "the frame was added to the window size and taken off again";
    EXPECT_EQ(info.clientHeight, 200);
    EXPECT_EQ(info.className, className);
    EXPECT_EQ(info.title, "Test");
    EXPECT_FALSE(info.shown);
    EXPECT_EQ(window->clientWidth, 320);
    EXPECT_EQ(window->clientHeight, 200);
    EXPECT_EQ(window->bitmapInfo.header.bitCount, 8);
    EXPECT_EQ(window->bitmapInfo.header.width, 320);
    // A negative height marks a top-down bitmap, whose first row in memory is the top one,
    // matching the canvas's y.
    EXPECT_EQ(window->bitmapInfo.header.height, -200);
    EXPECT_EQ(window->bitmapInfo.header.coloursUsed, 256u);
    EXPECT_EQ(window->bitmapInfo.colours[100].red, colours[100].red);
    EXPECT_EQ(window->bitmapInfo.colours[100].blue, colours[100].blue);
    EXPECT_EQ(window->bitmapInfo.colours[100].reserved, 0);
    ASSERT_NE(window->canvas, nullptr);
    EXPECT_EQ(window->canvas->raster.format, PixelFormat::Indexed8);
    // The canvas carries indices without a palette of its own; the colours are in the bitmap's
    // colour table checked above.
    EXPECT_EQ(window->canvas->raster.palette, nullptr);
    EXPECT_EQ(window->stage, nullptr);
    EXPECT_EQ(primaryWindow, window);
}

TEST_F(DisplayWindowTest, CanvasPitchIsTheWidthRoundedUpToFour) {
    // Rows of a device-independent bitmap start on four-byte boundaries, so 5 pixels at one byte
    // each take 8. The first pair is spelled out because the list's element type is deduced from
    // it; the bare braces after it could not supply one.
    for (auto [width, pitch] : {std::pair{318, 320}, {320, 320}, {1, 4}, {5, 8}}) {
        DisplayWindow* window = makeOk(static_cast<int16_t>(width), 10);
        EXPECT_EQ(window->canvas->raster.pitch, pitch) << "width " << width;
        EXPECT_EQ(window->canvas->raster.width, width);
    }
}

TEST_F(DisplayWindowTest, EachFailingStepGivesItsCodeAndTheDestructorReleasesWhatWasMade) {
    struct Case {
        const char* step;
        platform::Operation operation;
        int allocation;  // instead of an operation: the nothrow allocation to fail (0 palette, 1 canvas)
        ErrorCode code;
        int palettesMade;  // system palettes alive before the destructor runs
        int bitmapsMade;
    };
    // Listed in the order in which construction reaches the steps, so the counts of objects
    // already made grow down the table. Where an allocation number is given, the operation is just
    // a filler and is not used.
    const Case cases[] = {
        {"off-screen context", platform::Operation::CreateOffscreenContext, -1, ErrorCode::CannotAccessDevice, 0, 0},
        {"recommended format", platform::Operation::RecommendDibFormat, -1, ErrorCode::CannotAccessDevice, 0, 0},
        {"identity palette memory", platform::Operation::CreateWindow, 0, ErrorCode::OutOfMemory, 0, 0},
        {"bitmap", platform::Operation::CreateDibBitmap, -1, ErrorCode::CannotAccessDevice, 1, 0},
        {"canvas", platform::Operation::CreateWindow, 1, ErrorCode::OutOfMemory, 1, 1},
        {"window", platform::Operation::CreateWindow, -1, ErrorCode::CannotAccessDevice, 1, 1},
    };
    for (const Case& c : cases) {
        headless::reset();
        // The recommended format is remembered between windows, so the state is reset for each
        // case; with the format already known, the case that makes this request fail could not
        // fail.
        resetDisplayStateForTests();
        platform::WindowClass windowClass{className, windowProc, classStyle, nullptr};
        ASSERT_TRUE(platform::registerClass(windowClass));
        if (c.allocation >= 0) {
            testing_support::failNothrowAllocationAfter(c.allocation);
        } else {
            headless::failNext(c.operation);
        }
        // Starts from Ok, the reverse of makeOk, so that the failure code must really be written.
        ErrorCode result = ErrorCode::Ok;
        // Made outside the fixture's list so that the case can destroy it itself. make_unique
        // allocates with the throwing new, which is not among the nothrow allocations being
        // counted.
        auto window = std::make_unique<DisplayWindow>(result, 64, 32, colours.data(), className, "Test",
                                                      platform::WindowStyle::Overlapped, 0, 0, 64, 32);
        // Disarmed at once, so that a failure the constructor did not use up cannot hit later
        // code.
        testing_support::failNothrowAllocationAfter(-1);
        EXPECT_EQ(result, c.code) << c.step;
        EXPECT_EQ(primaryWindow, nullptr) << c.step;
        EXPECT_EQ(window->hwnd, nullptr) << c.step;
        const headless::LiveObjects before = headless::liveObjects();
        EXPECT_EQ(before.palettes, c.palettesMade) << c.step;
        EXPECT_EQ(before.bitmaps, c.bitmapsMade) << c.step;
        // The constructor reports failure through its result and does not throw, so the object is
        // complete and its destructor has to cope with members that were never made.
        window.reset();
        const headless::LiveObjects after = headless::liveObjects();
        EXPECT_EQ(after.contexts, 0) << c.step;
        EXPECT_EQ(after.palettes, 0) << c.step;
        EXPECT_EQ(after.bitmaps, 0) << c.step;
        EXPECT_EQ(after.windows, 0) << c.step;
    }
}

TEST_F(DisplayWindowTest, APaletteTheSystemCannotMakeStillGivesAWorkingWindow) {
    headless::failNext(platform::Operation::CreatePalette);
    DisplayWindow* window = makeOk(16, 16);
    // The palette object exists but has no system handle. The pixel below must still get its
    // colour, through the bitmap's colour table: (3, 4) holds 10 + (21 + 52) % 236 = 83.
    EXPECT_EQ(window->palette->handle, nullptr);
    drawPattern(*window->canvas);
    platform::DeviceContext* dc = platform::getDC(window->hwnd);
    window->copyToDevice(dc, nullptr);
    platform::releaseDC(window->hwnd, dc);
    EXPECT_EQ(headless::screenPixel(window->hwnd, 3, 4), screenColour(colours[patternValue(3, 4)]));
}

TEST_F(DisplayWindowTest, TheFormatIsAskedForOnceAndASecondWindowIsNotPrimary) {
    DisplayWindow* first = makeOk();
    // Would make the second construction fail if it asked for the format again.
    headless::failNext(platform::Operation::RecommendDibFormat);
    DisplayWindow* second = makeOk();
    EXPECT_EQ(primaryWindow, first);
    EXPECT_NE(second, first);
    // Destroys the first window while the second lives on. The second is not promoted to primary,
    // so reading the window colours then yields 0 entries.
    windows.erase(windows.begin());
    EXPECT_EQ(primaryWindow, nullptr) << "a destroyed window is no longer reachable";
    std::vector<ColourTriple> out(256);
    EXPECT_EQ(getWindowColours(out.data(), 0, 256), 0);
}

TEST_F(DisplayWindowTest, AreaCopiesLandWhereTheyShould) {
    DisplayWindow* window = makeOk(320, 200);
    drawPattern(*window->canvas);
    platform::DeviceContext* dc = platform::getDC(window->hwnd);
    // Right and bottom are exclusive: the copy covers x from 10 to 29 and y from 20 to 39.
    const Rect area{10, 20, 30, 40};
    window->copyToDevice(dc, &area);
    platform::releaseDC(window->hwnd, dc);
    ASSERT_EQ(headless::copies().size(), 1u);
    const headless::CopyRecord& copy = headless::copies()[0];
    EXPECT_FALSE(copy.stretched);
    EXPECT_EQ(copy.window, window->hwnd);
    EXPECT_EQ(copy.target.left, 10);
    EXPECT_EQ(copy.target.top, 20);
    EXPECT_EQ(copy.target.right, 30);
    EXPECT_EQ(copy.target.bottom, 40);
    EXPECT_EQ(copy.source.left, 10);
    EXPECT_EQ(copy.source.bottom, 40);
    // Scans a margin of five pixels around the area as well, so a copy that is shifted or too
    // large is caught.
    for (int y = 15; y < 45; ++y) {
        for (int x = 5; x < 35; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 40;
            const uint32_t expected = inside ? screenColour(colours[patternValue(x, y)]) : 0;
            ASSERT_EQ(headless::screenPixel(window->hwnd, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(DisplayWindowTest, AfterAnUnevenResizeEveryCopyStretchesTheWholeBitmap) {
    DisplayWindow* window = makeOk(320, 200);
    drawPattern(*window->canvas);
    // 320 by 200 becomes 640 by 300, twice the width but one and a half times the height. Since
    // one factor is not whole, an area has no exact place on the screen, and copiesAreas turns
    // false.
    headless::resizeClient(window->hwnd, 640, 300);
    mainWindow = window;
    dispatchWaiting();  // Size, then the paint the class's redraw style asks for
    EXPECT_EQ(window->clientWidth, 640);
    EXPECT_EQ(window->clientHeight, 300);
    EXPECT_FALSE(window->copiesAreas());
    // Drops any copy made while the resize was handled, so that the count below covers just the
    // two requests.
    headless::clearCopies();
    for (const Rect& area : {Rect{10, 20, 30, 40}, Rect{0, 0, 1, 1}}) {
        platform::DeviceContext* dc = platform::getDC(window->hwnd);
        window->copyToDevice(dc, &area);
        platform::releaseDC(window->hwnd, dc);
    }
    ASSERT_EQ(headless::copies().size(), 2u);
    for (const headless::CopyRecord& copy : headless::copies()) {
        EXPECT_TRUE(copy.stretched);
        EXPECT_EQ(copy.target.right, 640);
        EXPECT_EQ(copy.target.bottom, 300);
        EXPECT_EQ(copy.source.right, 320);
        EXPECT_EQ(copy.source.bottom, 200);
    }
    for (int y = 0; y < 300; y += 7) {
        for (int x = 0; x < 640; x += 5) {
            // Maps a screen pixel back to its source by integer division: (5, 7) comes from bitmap
            // pixel (2, 4).
            ASSERT_EQ(headless::screenPixel(window->hwnd, x, y), screenColour(colours[patternValue(x / 2, y * 2 / 3)]))
                << "at " << x << ", " << y;
        }
    }
}

TEST_F(DisplayWindowTest, AtAWholeScaleACopyScalesItsAreaAlone) {
    DisplayWindow* window = makeOk(320, 200);
    drawPattern(*window->canvas);
    // Twice the width and the same height: both factors are whole, so the area can be scaled
    // alone. Its x range 10 to 30 lands on 20 to 60, while y stays at 20 to 40.
    headless::resizeClient(window->hwnd, 640, 200);
    mainWindow = window;
    dispatchWaiting();
    EXPECT_TRUE(window->copiesAreas());
    headless::clearCopies();
    const Rect area{10, 20, 30, 40};
    platform::DeviceContext* dc = platform::getDC(window->hwnd);
    window->copyToDevice(dc, &area);
    platform::releaseDC(window->hwnd, dc);
    ASSERT_EQ(headless::copies().size(), 1u);
    const headless::CopyRecord& copy = headless::copies()[0];
    EXPECT_TRUE(copy.stretched);
    EXPECT_EQ(copy.target.left, 20);
    EXPECT_EQ(copy.target.top, 20);
    EXPECT_EQ(copy.target.right, 60);
    EXPECT_EQ(copy.target.bottom, 40);
    EXPECT_EQ(copy.source.left, 10);
    EXPECT_EQ(copy.source.right, 30);
    for (int y = 20; y < 40; ++y) {
        for (int x = 20; x < 60; ++x) {
            ASSERT_EQ(headless::screenPixel(window->hwnd, x, y), screenColour(colours[patternValue(x / 2, y)]))
                << "at " << x << ", " << y;
        }
    }
    EXPECT_EQ(headless::screenPixel(window->hwnd, 60, 20), 0u) << "nothing beyond the area";
    EXPECT_EQ(headless::screenPixel(window->hwnd, 19, 39), 0u);
}

TEST_F(DisplayWindowTest, SizeTellsTheStageItsViewportOnlyWhenOneIsAttached) {
    // Static so that the hook's lambda can reach it without a capture; it therefore outlives the
    // test and is cleared on entry.
    static std::vector<Rect> viewports;
    viewports.clear();
    stageViewportHook = [](Stage&, const Rect& viewport) { viewports.push_back(viewport); };
    DisplayWindow* window = makeOk(320, 200);
    mainWindow = window;
    headless::resizeClient(window->hwnd, 400, 300);
    dispatchWaiting();
    EXPECT_TRUE(viewports.empty()) << "no stage: only the client size changes";
    EXPECT_EQ(window->clientWidth, 400);
    window->stage = reinterpret_cast<Stage*>(window);  // any non-null stage; the hook does not look at it
    headless::resizeClient(window->hwnd, 500, 250);
    dispatchWaiting();
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0], (Rect{0, 0, 500, 250}));
    // The hook is global and would otherwise stay in place for later tests.
    stageViewportHook = nullptr;
}

TEST_F(DisplayWindowTest, PaletteMessages) {
    // Empties the system palette first, so that its entries matching the window's colours later
    // proves that the window realised them.
    clearSystemPalette();
    DisplayWindow* window = makeOk(32, 32);
    platform::showWindow(window->hwnd);
    platform::PaintInfo paint;
    // The comma expression has beginPaint fill paint before endPaint receives it. This validates
    // the window without sending it a paint message, so needsPaint below reflects the palette
    // messages alone.
    platform::endPaint(window->hwnd, (platform::beginPaint(window->hwnd, paint), paint));
    const platform::PaletteEntry* system = platform::headless::systemPalette();
    const auto systemHoldsColours = [&] {
        // Entries 10 to 245 are the 236 a program may set, the same number that the handler
        // returns once it has changed them all.
        for (int i = 10; i < 246; ++i) {
            if (system[i].red != colours[i].red || system[i].blue != colours[i].blue) {
                return false;
            }
        }
        return true;
    };
    // Caused by the window itself: nothing is realised.
    EXPECT_EQ(window->handleMessage(window->hwnd, MessageId::PaletteChanged, platform::windowParam(window->hwnd), 0),
              0);
    EXPECT_FALSE(systemHoldsColours());
    // Caused by another window: realised as for a new focus, and repainted.
    EXPECT_EQ(window->handleMessage(window->hwnd, MessageId::PaletteChanged, 1, 0), 236);
    EXPECT_TRUE(systemHoldsColours());
    headless::WindowInfo info;
    headless::windowInfo(window->hwnd, info);
    EXPECT_TRUE(info.needsPaint);
    platform::endPaint(window->hwnd, (platform::beginPaint(window->hwnd, paint), paint));
    // Nothing left to change: 0, and no repaint.
    EXPECT_EQ(window->handleMessage(window->hwnd, MessageId::QueryNewPalette, 0, 0), 0);
    headless::windowInfo(window->hwnd, info);
    EXPECT_FALSE(info.needsPaint);
    EXPECT_EQ(headless::liveObjects().contexts, 1) << "only the window's own off-screen context is left";
}

TEST_F(DisplayWindowTest, InputGoesIntoTheQueues) {
    DisplayWindow* window = makeOk(32, 32);
    mainWindow = window;
    // Sent ahead of the others and expected first, which also checks that the queue keeps the
    // order of arrival.
    headless::mouseMessage(window->hwnd, MessageId::RightButtonDoubleClick, 5, 7);
    const std::pair<MessageId, int32_t> kinds[] = {
        {MessageId::MouseMove, 1},       {MessageId::LeftButtonDown, 2},
        {MessageId::LeftButtonUp, 3},    {MessageId::LeftButtonDoubleClick, 4},
        {MessageId::RightButtonDown, 5}, {MessageId::RightButtonUp, 6}};
    for (const auto& [message, kind] : kinds) {
        // Coordinates are derived from the kind, so a mixed-up event shows: kind 6 arrives at
        // (-18, 1006).
        headless::mouseMessage(window->hwnd, message, -3 * kind, 1000 + kind);
    }
    headless::pressKey(window->hwnd, platform::Key::Escape, 27);  // translated into a character
    headless::typeText(window->hwnd, "Rr");
    dispatchWaiting();

    MouseEvent event;
    ASSERT_TRUE(popMouseEvent(event));
    EXPECT_EQ(static_cast<int32_t>(event.kind), 7);
    EXPECT_EQ(event.x, 5);
    EXPECT_EQ(event.y, 7);
    EXPECT_EQ(event.window, window);
    for (const auto& [message, kind] : kinds) {
        ASSERT_TRUE(popMouseEvent(event));
        EXPECT_EQ(static_cast<int32_t>(event.kind), kind);
        EXPECT_EQ(event.x, -3 * kind) << "client coordinates are signed";
        EXPECT_EQ(event.y, 1000 + kind);
    }
    EXPECT_FALSE(popMouseEvent(event));
    EXPECT_EQ(popKey(), 27);
    EXPECT_EQ(popKey(), 'R');
    EXPECT_EQ(popKey(), 'r');
    // An empty key queue gives 0.
    EXPECT_EQ(popKey(), 0);
}

TEST_F(DisplayWindowTest, WindowColoursGoThroughTheFirstWindow) {
    DisplayWindow* window = makeOk(8, 8);
    std::vector<ColourTriple> out(256);
    EXPECT_EQ(getWindowColours(out.data(), 0, 256), 256);
    EXPECT_EQ(out[100], colours[100]);
    EXPECT_EQ(out[3].red, platform::headless::systemPalette()[3].red) << "static colours of the system";
    const std::vector<ColourTriple> grey(256, ColourTriple{90, 90, 90});
    // Offers all 256 entries, but the ones reserved for the system keep their colours: entry 100
    // turns grey, entry 5 does not.
    setWindowColours(grey.data(), 0, 256);
    EXPECT_EQ(getWindowColours(out.data(), 0, 256), 256);
    EXPECT_EQ(out[100], grey[100]);
    EXPECT_NE(out[5], grey[5]) << "static entries stay";
    EXPECT_EQ(window->bitmapInfo.colours[100].green, 90) << "the bitmap's colour table follows";
    // and a copy shows the new colours
    window->canvas->putPixelIndex(1, 1, 100);
    platform::DeviceContext* dc = platform::getDC(window->hwnd);
    window->copyToDevice(dc, nullptr);
    platform::releaseDC(window->hwnd, dc);
    // 90 is 0x5A, here in all three channels.
    EXPECT_EQ(headless::screenPixel(window->hwnd, 1, 1), 0x5A5A5Au);
}

// The viewer's life, start to finish: draw once, show, paint, close, quit with 0.
TEST_F(DisplayWindowTest, ARunFromShowToClose) {
    DisplayWindow* window = makeOk(48, 24);
    mainWindow = window;
    drawPattern(*window->canvas);
    platform::showWindow(window->hwnd);
    // Called when the loop has run out of messages. The paint is thus handled before the close is
    // requested, and getMessage does not wait for input that will not come.
    headless::setIdleHandler([&] { headless::requestClose(window->hwnd); });
    platform::Message message;
    int dispatched = 0;
    // getMessage returns false for the quit message, so that one is not counted, but message still
    // holds it for the check after the loop.
    while (platform::getMessage(message)) {
        platform::translateMessage(message);
        platform::dispatchMessage(message);
        ++dispatched;
    }
    EXPECT_EQ(message.wParam, 0u) << "the quit message carries 0";
    EXPECT_EQ(dispatched, 2) << "a paint and the close";
    EXPECT_EQ(headless::liveObjects().windows, 0) << "closing destroyed the window";
    ASSERT_EQ(headless::copies().size(), 1u);
    EXPECT_FALSE(headless::copies()[0].stretched);
    EXPECT_EQ(headless::copies()[0].target.right, 48);
    // The system window is already gone, so this destroys a DisplayWindow whose window was closed
    // before it.
    windows.clear();
    EXPECT_TRUE(platform::unregisterClass(className));
    EXPECT_EQ(mainWindow, nullptr);
}

TEST_F(DisplayWindowTest, MessagesBeforeTheProgramsWindowIsSetGetDefaultHandling) {
    DisplayWindow* window = makeOk(8, 8);
    platform::showWindow(window->hwnd);
    // With mainWindow unset, windowProc does not pass the message to the DisplayWindow and so
    // nothing is copied. This is why the tests that dispatch messages set mainWindow first.
    EXPECT_EQ(windowProc(window->hwnd, MessageId::Paint, 0, 0), 0);
    headless::WindowInfo info;
    headless::windowInfo(window->hwnd, info);
    EXPECT_FALSE(info.needsPaint) << "the default handling validated the window";
    EXPECT_TRUE(headless::copies().empty());
}

}  // namespace
}  // namespace graphics
