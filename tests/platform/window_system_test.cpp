// The platform layer's shared behaviour, seen through the headless backend:
// message order, closing, palettes, bitmaps, copies and screenshots.
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "support/build_features.h"
#include "support/temp_dir.h"

namespace {

namespace headless = platform::headless;
using platform::MessageId;

// Drives the platform layer through the headless backend: tests create windows, inject input,
// sizes and clock ticks, then check the messages, screen pixels and copy records that result. The
// backend's state is shared by the whole process, so the fixture resets it around each test and
// registers the class PLAIN anew. That class's window procedure is a plain function without a
// context argument, so it logs into this global, which SetUp empties. CopyTest adds a window and
// an offscreen context whose 8-bit bitmap is copied or stretched to the window.
std::vector<MessageId> received;

// Logs first and then passes the message on. The tests rely on that default handling: it validates
// a window on Paint and destroys it on Close.
intptr_t recordingProc(platform::Window* window, MessageId message, uintptr_t wParam, intptr_t lParam) {
    received.push_back(message);
    return platform::defaultWindowProc(window, message, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        received.clear();
        // HorizontalRedraw asks for a repaint when the width changes; the resizing test depends on
        // this style.
        platform::WindowClass windowClass{"PLAIN", recordingProc, platform::ClassStyle::HorizontalRedraw, nullptr};
        ASSERT_TRUE(platform::registerClass(windowClass));
    }
    void TearDown() override { headless::reset(); }

    // Takes the size of the client area and grows it to the outer frame that createWindow expects.
    // The differences are needed because adjusting may move left and top away from 0.
    platform::Window* makeWindow(int clientWidth, int clientHeight) {
        platform::Rect frame{0, 0, clientWidth, clientHeight};
        platform::adjustWindowRect(frame, platform::WindowStyle::Overlapped);
        return platform::createWindow("PLAIN", "t", platform::WindowStyle::Overlapped, 0, 0, frame.right - frame.left,
                                      frame.bottom - frame.top);
    }
};

TEST_F(WindowSystemTest, PostedMessagesComeFirstThenQuitThenPaint) {
    platform::Window* window = makeWindow(10, 10);
    ASSERT_NE(window, nullptr);
    platform::Message message;
    EXPECT_FALSE(platform::peekMessage(message)) << "a hidden window needs no paint";
    platform::showWindow(window);
    headless::typeText(window, "a");
    // Typed text, quit and a pending paint now wait together. The text comes out first although
    // the paint was due before it, and the paint comes last.
    platform::postQuitMessage(3);
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.id, MessageId::Char);
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.id, MessageId::Quit);
    EXPECT_EQ(message.wParam, 3u);
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.id, MessageId::Paint);
    // Peeking again yields the same paint: unlike a queued message it is not used up by being
    // fetched.
    ASSERT_TRUE(platform::peekMessage(message)) << "paint stays until the window is validated";
    platform::dispatchMessage(message);  // the default handling validates
    EXPECT_FALSE(platform::peekMessage(message));
}

TEST_F(WindowSystemTest, KeysTranslateIntoCharactersOnlyWhenTheyTypeOne) {
    platform::Window* window = makeWindow(10, 10);
    // The character rides in lParam; wParam is the key's code.
    EXPECT_TRUE(platform::translateMessage(
        platform::Message{window, MessageId::KeyDown, platform::Key::Return, platform::keyParam(13, true)}));
    EXPECT_FALSE(platform::translateMessage(
        platform::Message{window, MessageId::KeyDown, platform::Key::Left, platform::keyParam(0, false)}));
    // The key's character is there, but a release must not type it a second time.
    EXPECT_FALSE(platform::translateMessage(
        platform::Message{window, MessageId::KeyUp, platform::Key::Return, platform::keyParam(13, true)}));
    EXPECT_FALSE(platform::translateMessage(platform::Message{window, MessageId::Char, 13, 0}));
    platform::Message message;
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.id, MessageId::Char);
    EXPECT_EQ(message.wParam, 13u);
    // The queue held a single Char, so the three refused messages posted nothing.
    EXPECT_FALSE(platform::peekMessage(message));
}

TEST_F(WindowSystemTest, TheLoopRunsTurnsAtOnceUntilOneAnswersFalse) {
    struct Turns {
        int count = 0;
        uint32_t ticks = 0;
    } turns;
    headless::setTickCount(500);
    // The callback is a captureless lambda, so its state travels through the context pointer. It
    // answers true for counts 1 to 4 and false at 5, which makes five turns.
    platform::runLoop(
        [](void* context) {
            auto& t = *static_cast<Turns*>(context);
            t.ticks = platform::tickCount();
            return ++t.count < 5;
        },
        &turns, true);
    EXPECT_EQ(turns.count, 5);
    EXPECT_EQ(turns.ticks, 500u) << "paced or not, the headless loop never waits";
}

TEST_F(WindowSystemTest, SizesSayWhenTheWindowIsMinimisedAndFullscreenCoversTheScreen) {
    platform::Window* window = makeWindow(30, 20);
    platform::showWindow(window);
    headless::minimise(window);
    headless::restore(window);
    // Has to come before setFullscreen, which takes the window's new size from the screen.
    headless::setScreenSize(800, 600);
    EXPECT_FALSE(platform::isFullscreen(window));
    EXPECT_TRUE(platform::setFullscreen(window, true));
    EXPECT_TRUE(platform::isFullscreen(window));
    EXPECT_TRUE(platform::setFullscreen(window, false));
    std::vector<std::pair<uintptr_t, intptr_t>> sizes;
    platform::Message message;
    // Fetches what the calls above left waiting. A paint is returned again until it is dispatched,
    // so without the dispatch this loop would not end.
    while (platform::peekMessage(message)) {
        if (message.id == MessageId::Size) sizes.emplace_back(message.wParam, message.lParam);
        platform::dispatchMessage(message);  // paints validate
    }
    // Minimising reports 0 by 0. Going fullscreen and coming back both count as Restored, with the
    // screen's size and then the old client size.
    const std::vector<std::pair<uintptr_t, intptr_t>> expected = {
        {static_cast<uintptr_t>(platform::SizeKind::Minimised), platform::pointParam(0, 0)},
        {static_cast<uintptr_t>(platform::SizeKind::Restored), platform::pointParam(30, 20)},
        {static_cast<uintptr_t>(platform::SizeKind::Restored), platform::pointParam(800, 600)},
        {static_cast<uintptr_t>(platform::SizeKind::Restored), platform::pointParam(30, 20)},
    };
    EXPECT_EQ(sizes, expected);
    EXPECT_FALSE(platform::setFullscreen(nullptr, true));
}

TEST_F(WindowSystemTest, FillAreaPaintsTheClippedAreaAndCopiesNothing) {
    platform::Window* window = makeWindow(30, 20);
    platform::DeviceContext* dc = platform::getDC(window);
    // On a 30 by 20 client area the rectangle is cut to x 25 to 29 and y 0 to 2, as right and
    // bottom are exclusive. Red 10, green 20, blue 30 reads back as 0x0A141E, red in the high
    // byte.
    EXPECT_TRUE(platform::fillArea(dc, platform::Rect{25, -5, 40, 3}, platform::PaletteEntry{10, 20, 30, 0}));
    platform::releaseDC(window, dc);
    EXPECT_EQ(headless::screenPixel(window, 25, 0), 0x0A141Eu);
    EXPECT_EQ(headless::screenPixel(window, 29, 2), 0x0A141Eu);
    EXPECT_EQ(headless::screenPixel(window, 24, 0), 0u);
    EXPECT_EQ(headless::screenPixel(window, 29, 3), 0u);
    EXPECT_TRUE(headless::copies().empty());
    platform::DeviceContext* offscreen = platform::createOffscreenContext();
    EXPECT_FALSE(platform::fillArea(offscreen, platform::Rect{0, 0, 1, 1}, platform::PaletteEntry{}));
    platform::deleteContext(offscreen);
}

TEST_F(WindowSystemTest, CloseDestroysTheWindowAndAClassWithWindowsStaysRegistered) {
    platform::Window* window = makeWindow(10, 10);
    headless::WindowInfo info;
    ASSERT_TRUE(headless::windowInfo(window, info));
    EXPECT_EQ(info.clientWidth, 10) << "adjusted frame size maps back to the client size";
    EXPECT_FALSE(platform::unregisterClass("PLAIN"));
    headless::typeText(window, "x");
    // The close request is queued between the two characters. Handling it destroys the window, so
    // y is still waiting at that moment and must not reach the procedure.
    headless::requestClose(window);
    headless::typeText(window, "y");
    platform::Message message;
    while (platform::peekMessage(message)) {
        platform::dispatchMessage(message);
    }
    EXPECT_EQ(received, (std::vector<MessageId>{MessageId::Char, MessageId::Close, MessageId::Destroy}))
        << "messages for a destroyed window are dropped";
    EXPECT_EQ(headless::liveObjects().windows, 0);
    // Succeeds now that the last window of the class is gone; the same call was refused above.
    EXPECT_TRUE(platform::unregisterClass("PLAIN"));
    EXPECT_EQ(platform::createWindow("PLAIN", "t", 0, 0, 0, 5, 5), nullptr) << "no such class";
}

TEST_F(WindowSystemTest, AWaitThatNothingCanEndStopsTheLoopAndTheIdleHandlerCanFeedIt) {
    platform::Message message;
    // With an empty queue and no idle handler nothing could ever arrive, so the wait ends as a
    // quit with code -1 and is counted as starved.
    EXPECT_FALSE(platform::getMessage(message));
    EXPECT_EQ(message.id, MessageId::Quit);
    EXPECT_EQ(static_cast<int>(message.wParam), -1);
    EXPECT_EQ(headless::starvedWaits(), 1);

    int idleCalls = 0;
    // Runs when a peek finds nothing. Its third call posts the quit, after 3 * 10 = 30 ticks. It
    // refers to idleCalls by reference, so it must not be called once this test has returned.
    headless::setIdleHandler([&] {
        headless::advanceClock(10);
        if (++idleCalls == 3) {
            platform::postQuitMessage(0);
        }
    });
    // The body is empty because the idle handler does the work during the peek.
    while (!platform::peekMessage(message)) {
    }
    EXPECT_EQ(message.id, MessageId::Quit);
    EXPECT_EQ(platform::tickCount(), 30u);
}

TEST_F(WindowSystemTest, ResizingPostsSizeAndRepaintsForRedrawClasses) {
    platform::Window* window = makeWindow(10, 10);
    platform::showWindow(window);
    platform::PaintInfo paint;
    // The comma makes beginPaint fill paint before endPaint receives it. The pair settles the
    // paint due from showing the window, so a later Paint can come only from a resize.
    platform::endPaint(window, (platform::beginPaint(window, paint), paint));
    headless::resizeClient(window, 10, 20);  // height only: the class redraws on width changes
    platform::Message message;
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.id, MessageId::Size);
    EXPECT_EQ(platform::paramX(message.lParam), 10);
    EXPECT_EQ(platform::paramY(message.lParam), 20);
    EXPECT_FALSE(platform::peekMessage(message));
    headless::resizeClient(window, 30, 20);
    // This first message is the Size; the Paint follows in the next peek.
    ASSERT_TRUE(platform::peekMessage(message));
    ASSERT_TRUE(platform::peekMessage(message));
    EXPECT_EQ(message.id, MessageId::Paint);
    platform::Rect client;
    ASSERT_TRUE(platform::getClientRect(window, client));
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 20);
}

TEST_F(WindowSystemTest, ObjectsInUseCannotBeDeleted) {
    platform::DeviceContext* memory = platform::createOffscreenContext();
    platform::DibInfo info;
    ASSERT_TRUE(platform::recommendDibFormat(info.header));
    info.header.width = 3;
    // A negative height asks for a top-down bitmap of two rows.
    info.header.height = -2;
    uint8_t* bits = nullptr;
    platform::Bitmap* bitmap = platform::createDibBitmap(memory, info, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    platform::Bitmap* stock = platform::selectBitmap(memory, bitmap);
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(platform::deleteBitmap(bitmap)) << "selected";
    // Selecting returns what was selected before. Putting the stock bitmap back releases ours, and
    // only then may it be deleted; the palette below follows the same order.
    EXPECT_EQ(platform::selectBitmap(memory, stock), bitmap);
    EXPECT_TRUE(platform::deleteBitmap(bitmap));

    platform::LogPalette log;
    platform::LogicalPalette* palette = platform::createPalette(log);
    platform::DeviceContext* screen = platform::getDC(nullptr);
    platform::LogicalPalette* previous = platform::selectPalette(screen, palette);
    EXPECT_FALSE(platform::deletePalette(palette)) << "selected";
    platform::selectPalette(screen, previous);
    EXPECT_TRUE(platform::deletePalette(palette));
    EXPECT_EQ(platform::releaseDC(nullptr, screen), 1);
    EXPECT_TRUE(platform::deleteContext(memory));
    const headless::LiveObjects live = headless::liveObjects();
    // The stock bitmap and the default palette are not counted, so a clean balance is 0.
    EXPECT_EQ(live.contexts + live.palettes + live.bitmaps, 0);
}

TEST_F(WindowSystemTest, BitmapsOfTheWrongKindAreRefused) {
    platform::DeviceContext* memory = platform::createOffscreenContext();
    platform::DibInfo info;
    platform::recommendDibFormat(info.header);
    // Starts as some non-null address, so finding null afterwards proves that the failing call
    // cleared it.
    uint8_t* bits = reinterpret_cast<uint8_t*>(&info);
    // A zero width, a zero height, a width of 40000 and 24 bits per pixel where 8 are expected.
    for (auto [width, height, bitCount] : {std::tuple{0, -1, 8}, {1, 0, 8}, {40000, -1, 8}, {4, -4, 24}}) {
        info.header.width = width;
        info.header.height = height;
        info.header.bitCount = static_cast<uint16_t>(bitCount);
        EXPECT_EQ(platform::createDibBitmap(memory, info, &bits), nullptr) << width << "x" << height;
        EXPECT_EQ(bits, nullptr);
    }
    platform::deleteContext(memory);
}

// A 4 by 2 bitmap, bottom-up or top-down, on a 6 by 4 window.
class CopyTest : public WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        window = makeWindow(6, 4);
        memory = platform::createOffscreenContext();
        platform::recommendDibFormat(info.header);
        for (int i = 0; i < 256; ++i) {
            // Entry i has blue i, green 0 and red 255 - i. shown() computes the same colour, and
            // it is never 0, the value of an untouched window pixel.
            info.colours[i] = platform::DibColour{static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0};
        }
        target = platform::getDC(window);
    }
    void make(bool topDown) {
        info.header.width = 4;
        info.header.height = topDown ? -2 : 2;
        uint8_t* bits = nullptr;
        platform::Bitmap* bitmap = platform::createDibBitmap(memory, info, &bits);
        ASSERT_NE(bitmap, nullptr);
        platform::selectBitmap(memory, bitmap);
        // Logical row r holds values 10*r + x; in a bottom-up bitmap row 0 is stored last.
        for (int r = 0; r < 2; ++r) {
            // Four pixels fill the four-byte row alignment exactly, so the pitch is 4. The stored
            // values are 1 to 4 in row 0 and 11 to 14 in row 1.
            uint8_t* row = bits + 4 * (topDown ? r : 1 - r);
            for (int x = 0; x < 4; ++x) {
                row[x] = static_cast<uint8_t>(10 * r + x + 1);
            }
        }
    }
    // Screen pixels carry red in bits 16 to 23 and blue in the low byte: value 1 gives 0xFE0001.
    uint32_t shown(int value) const { return (uint32_t(255 - value) << 16) | uint32_t(value); }

    platform::Window* window = nullptr;
    platform::DeviceContext* memory = nullptr;
    platform::DeviceContext* target = nullptr;
    platform::DibInfo info;
};

TEST_F(CopyTest, OneToOneCopiesAreClippedAtBothEnds) {
    for (bool topDown : {true, false}) {
        // Starts afresh for the second orientation, or the first round's pixels and copy record
        // would still be there.
        headless::reset();
        SetUp();
        make(topDown);
        // Starts left of and above the bitmap, ends beyond the window.
        ASSERT_TRUE(platform::copyArea(target, 2, -1, 10, 10, memory, -1, -1));
        ASSERT_EQ(headless::copies().size(), 1u);
        const headless::CopyRecord& copy = headless::copies()[0];
        EXPECT_EQ(copy.target.left, 3);
        EXPECT_EQ(copy.target.top, 0);
        EXPECT_EQ(copy.target.right, 6);
        EXPECT_EQ(copy.target.bottom, 2);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= 3 && y < 2;
                EXPECT_EQ(headless::screenPixel(window, x, y), inside ? shown(10 * y + (x - 3) + 1) : 0u)
                    << (topDown ? "top-down" : "bottom-up") << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(CopyTest, StretchSamplesTheNearestPixel) {
    make(true);
    ASSERT_TRUE(platform::stretchArea(target, 0, 0, 6, 4, memory, 0, 0, 4, 2));
    // Columns 0..5 sample 0,0,1,2,2,3; rows 0..3 sample 0,0,1,1.
    const int columns[6] = {0, 0, 1, 2, 2, 3};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(headless::screenPixel(window, x, y), shown(10 * (y / 2) + columns[x] + 1)) << x << ", " << y;
        }
    }
    ASSERT_EQ(headless::copies().size(), 1u);
    EXPECT_TRUE(headless::copies()[0].stretched);
}

// Stretches of every placement, against target pixel t sampling source pixel
// from + (t * size) / targetSize, with targets whose source lies off the
// bitmap (or off the window) left as they were.
TEST_F(CopyTest, StretchOfAnyPlacementSamplesAsTheFormulaSays) {
    headless::reset();
    // Calls the base SetUp directly, because CopyTest's own makes a 6 by 4 window and this test
    // needs a larger one.
    WindowSystemTest::SetUp();
    constexpr int windowWidth = 23, windowHeight = 17, bitmapWidth = 9, bitmapHeight = 7;
    window = makeWindow(windowWidth, windowHeight);
    memory = platform::createOffscreenContext();
    platform::recommendDibFormat(info.header);
    for (int i = 0; i < 256; ++i) info.colours[i] = platform::DibColour{static_cast<uint8_t>(i), 7, 9, 0};
    info.header.width = bitmapWidth;
    info.header.height = -bitmapHeight;
    uint8_t* bits = nullptr;
    platform::Bitmap* bitmap = platform::createDibBitmap(memory, info, &bits);
    ASSERT_NE(bitmap, nullptr);
    platform::selectBitmap(memory, bitmap);
    // Rows are padded to a multiple of four bytes, so 9 pixels take 12.
    const int pitch = (bitmapWidth + 3) & ~3;
    target = platform::getDC(window);
    // A fixed seed lets a failing round be repeated with the same standard library.
    std::mt19937 random(11);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        for (int y = 0; y < bitmapHeight; ++y) {
            for (int x = 0; x < bitmapWidth; ++x) bits[y * pitch + x] = static_cast<uint8_t>(pick(0, 255));
        }
        // Starts from what the window shows now, including earlier rounds, so a pixel the stretch
        // should leave alone is checked too.
        std::vector<uint32_t> expected(windowWidth * windowHeight);
        for (int i = 0; i < windowWidth * windowHeight; ++i) {
            expected[i] = headless::screenPixel(window, i % windowWidth, i / windowWidth);
        }
        const int tx = pick(-8, 12), ty = pick(-8, 10), tw = pick(1, 40), th = pick(1, 30);
        const int sx = pick(-5, 6), sy = pick(-5, 5), sw = pick(1, 16), sh = pick(1, 12);
        for (int y = std::max(ty, 0); y < std::min(ty + th, windowHeight); ++y) {
            // y - ty is not negative here, so the division rounds down before sy is added. With sy
            // -1, sh 2 and th 4, target rows 0 to 3 sample -1, -1, 0, 0, and the first two are
            // skipped.
            const int from = sy + static_cast<int>(int64_t{y - ty} * sh / th);
            if (from < 0 || from >= bitmapHeight) continue;
            for (int x = std::max(tx, 0); x < std::min(tx + tw, windowWidth); ++x) {
                const int column = sx + static_cast<int>(int64_t{x - tx} * sw / tw);
                if (column < 0 || column >= bitmapWidth) continue;
                const uint8_t index = bits[from * pitch + column];
                expected[y * windowWidth + x] = (9u << 16) | (7u << 8) | index;
            }
        }
        // Success is expected even when the placement leaves nothing to draw.
        ASSERT_TRUE(platform::stretchArea(target, tx, ty, tw, th, memory, sx, sy, sw, sh));
        for (int i = 0; i < windowWidth * windowHeight; ++i) {
            // Stops at the first wrong pixel; a wrong stretch could otherwise report up to 391 of
            // them per round.
            ASSERT_EQ(headless::screenPixel(window, i % windowWidth, i / windowWidth), expected[i])
                << "round " << round << ": target (" << tx << ", " << ty << ") " << tw << "x" << th << ", source ("
                << sx << ", " << sy << ") " << sw << "x" << sh << ", pixel (" << i % windowWidth << ", "
                << i / windowWidth << ")";
        }
    }
}

TEST_F(CopyTest, AFrameShowsItsCopiesAsTheyAreMadeAndRecordsEachOne) {
    make(true);
    platform::endFrame(window);  // without a beginning: nothing happens
    platform::beginFrame(window);
    platform::copyArea(target, 0, 0, 2, 1, memory, 0, 0);
    platform::copyArea(target, 2, 1, 2, 1, memory, 2, 1);
    // Read before endFrame, so a copy must show at once and not wait for the frame to end.
    EXPECT_EQ(headless::screenPixel(window, 1, 0), shown(2));
    EXPECT_EQ(headless::screenPixel(window, 3, 1), shown(14));
    platform::endFrame(window);
    ASSERT_EQ(headless::copies().size(), 2u);
    EXPECT_EQ(headless::copies()[1].target.left, 2);
}

TEST_F(CopyTest, TheCopyRecordKeepsOnlyTheLatestCopies) {
    make(true);
    // The left edge cycles through 0 to 3 and serves as a mark of which copy a record belongs to.
    const size_t made = headless::copiesKept + 10;
    for (size_t i = 0; i < made; ++i) {
        platform::copyArea(target, static_cast<int>(i % 4), 0, 1, 1, memory, 0, 0);
    }
    const auto& copies = headless::copies();
    // Old records may be dropped in blocks, so the test accepts between half the limit and the
    // limit.
    ASSERT_LE(copies.size(), headless::copiesKept);
    ASSERT_GE(copies.size(), headless::copiesKept / 2);
    // The last record is the last copy, and the ones before it are in order.
    for (size_t k = 0; k < copies.size(); ++k) {
        // Counts back from the newest: k = 0 is copy made - 1, k = 1 the one before it.
        EXPECT_EQ(copies[copies.size() - 1 - k].target.left, static_cast<int>((made - 1 - k) % 4)) << k;
    }
}

TEST_F(CopyTest, CopiesFollowTheCurrentColourTable) {
    make(true);
    platform::copyArea(target, 0, 0, 1, 1, memory, 0, 0);
    EXPECT_EQ(headless::screenPixel(window, 0, 0), shown(1));
    // No call hands the table over again, so the bitmap must read its colours through info, which
    // therefore has to outlive it. Blue 1, green 2, red 3 shows as 0x030201.
    info.colours[1] = platform::DibColour{1, 2, 3, 0};
    platform::copyArea(target, 0, 0, 1, 1, memory, 0, 0);
    EXPECT_EQ(headless::screenPixel(window, 0, 0), 0x030201u);
}

TEST_F(CopyTest, ScreenshotIsAPngOfTheClientArea) {
    if (!testing_support::pngInThisBuild) GTEST_SKIP() << "this build has no PNG writer for screenshots";
    make(true);
    platform::copyArea(target, 0, 0, 4, 2, memory, 0, 0);
    testing_support::TempDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(headless::saveScreenshot(window, path));
    const std::vector<uint8_t> bytes = testing_support::readFile(path);
    // The signature takes 8 bytes and the header chunk 25, so the fixed offsets below lie within
    // the data.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    // The low byte of a big-endian number. The width is 6, the window's and not the 4 of the
    // copied bitmap.
    EXPECT_EQ(bytes[19], 6) << "width in the header";
    EXPECT_EQ(bytes[23], 4) << "height in the header";
    EXPECT_EQ(bytes[25], 2) << "RGB";
    // The folder does not exist, and saving must report that instead of creating it.
    EXPECT_FALSE(headless::saveScreenshot(window, dir.file("missing/shot.png")));
}

}  // namespace

namespace {

TEST(HeadlessServices, MessageBoxesAreRecordedInOrder) {
    // This test has no fixture, so it clears the shared state itself, before and after.
    platform::headless::reset();
    platform::messageBox("Can't register class\n");
    platform::messageBox("Problem with file: x.gif (Invalid filename or extension)");
    EXPECT_EQ(platform::headless::messageBoxes(),
              (std::vector<std::string>{"Can't register class\n",
                                        "Problem with file: x.gif (Invalid filename or extension)"}));
    platform::headless::reset();
    EXPECT_TRUE(platform::headless::messageBoxes().empty());
}

}  // namespace
