// The Win32 backend against the platform's promises, on a real display
// (Wine on Xvfb): native messages arrive with the platform's meaning, the
// palette and bitmap bookkeeping refuses what it must, copies show the
// colour table as it is now, and the clock moves in milliseconds.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/platform.h"

namespace {

using namespace platform;

// Holds the three values the platform passes to a procedure, without the window, since each test
// runs a single one.
struct Received {
    MessageId id;
    uintptr_t wParam;
    intptr_t lParam;
};
// Kept at file scope because the window procedure is a plain function with no way to reach the
// fixture. SetUp empties it, so one test's messages are not counted in the next.
std::vector<Received> received;

// Notes the message before handing it on. Default handling of one message may send another from
// inside the call, and noting first keeps the outer one ahead: Close is recorded, then
// defaultWindowProc destroys the window and Destroy is recorded.
intptr_t recording(Window* window, MessageId message, uintptr_t wParam, intptr_t lParam) {
    received.push_back(Received{message, wParam, lParam});
    return defaultWindowProc(window, message, wParam, lParam);
}

class Win32Backend : public testing::Test {
protected:
    void SetUp() override {
        received.clear();
        WindowClass windowClass;
        windowClass.name = "palette8 backend test";
        windowClass.procedure = recording;
        windowClass.style = ClassStyle::DoubleClicks;
        ASSERT_TRUE(registerClass(windowClass));
        // Windows widens a captioned window below its smallest size; this one is above it.
        Rect outer{0, 0, 200, 150};
        // Grows the rectangle from the client area to the whole window. The frame lies outside the
        // client area, so left and top may turn negative; width and height must therefore be taken
        // as differences. With a border of 4, for example, left is -4 and right 204, which gives
        // 208.
        ASSERT_TRUE(adjustWindowRect(outer, WindowStyle::Overlapped));
        window = createWindow("palette8 backend test", "backend test", WindowStyle::Overlapped, 10, 10,
                              outer.right - outer.left, outer.bottom - outer.top);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(received.empty()) << "a window sends no message while it is made";
        // The tests post through the Win32 API, which needs the native handle, and it is looked up
        // by class name. A window of this class left over from an earlier test could be found
        // instead, so each test must end with its window gone.
        hwnd = FindWindowA("palette8 backend test", nullptr);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override {
        // A test that destroys the window itself sets the pointer to null, so that it is not
        // destroyed a second time here.
        if (window != nullptr) destroyWindow(window);
        // Empties the thread's queue, which outlives the window, so that leftovers do not reach
        // the next test.
        Message message;
        while (peekMessage(message)) dispatchMessage(message);
        // Windows refuses to unregister a class while a window of it exists, so this comes after
        // the destruction and also proves that it happened.
        EXPECT_TRUE(unregisterClass("palette8 backend test"));
    }
    // Posts a native message and answers the platform message getMessage makes of it.
    Message roundTrip(UINT native, WPARAM wParam, LPARAM lParam) {
        PostMessageA(hwnd, native, wParam, lParam);
        Message message;
        // EXPECT rather than ASSERT, because googletest's fatal checks work only in functions that
        // return void. The caller's comparisons still run after a failure here.
        EXPECT_TRUE(peekMessage(message));
        return message;
    }

    Window* window = nullptr;
    // Not owned. The value is kept after the window is destroyed, so that IsWindow can be asked
    // about it.
    HWND hwnd = nullptr;
};

TEST_F(Win32Backend, TheClientAreaHasTheSizeAsked) {
    Rect client;
    ASSERT_TRUE(getClientRect(window, client));
    EXPECT_EQ(client.right - client.left, 200);
    EXPECT_EQ(client.bottom - client.top, 150);
}

TEST_F(Win32Backend, NativeMessagesArriveWithThePlatformsMeaning) {
    struct Case {
        const char* what;
        UINT native;
        WPARAM wParam;
        LPARAM lParam;
        MessageId id;
        uintptr_t expectedW;
        intptr_t expectedL;
    };
    // Bit 30 of a native key message says the key was already down: 0x40010001 has it set and must
    // give keyParam(27, true), while 0x001E0001 has not. The release 0xC01E0001 has it too, yet is
    // expected without the repeat flag. 'A' carries character 0 in its key message; Escape and
    // Return carry 27 and 13. In the last row MAKELPARAM packs -3 as the low word 0xFFFD, and the
    // result must equal pointParam(-3, 2), not a point at 65533.
    const Case cases[] = {
        {"key down", WM_KEYDOWN, 'A', 0x001E0001, MessageId::KeyDown, 'A', keyParam(0, false)},
        {"repeated Escape", WM_KEYDOWN, VK_ESCAPE, 0x40010001, MessageId::KeyDown, Key::Escape, keyParam(27, true)},
        {"Return", WM_KEYDOWN, VK_RETURN, 0x001C0001, MessageId::KeyDown, Key::Return, keyParam(13, false)},
        {"key up", WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u), MessageId::KeyUp, 'A', keyParam(0, false)},
        {"character", WM_CHAR, 'a', 1, MessageId::Char, 'a', 0},
        {"move", WM_MOUSEMOVE, 0, MAKELPARAM(5, 7), MessageId::MouseMove, 0, pointParam(5, 7)},
        {"left down", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2), MessageId::LeftButtonDown, MK_LBUTTON,
         pointParam(1, 2)},
        {"left up", WM_LBUTTONUP, 0, MAKELPARAM(3, 4), MessageId::LeftButtonUp, 0, pointParam(3, 4)},
        {"left double", WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 4), MessageId::LeftButtonDoubleClick, 0, pointParam(3, 4)},
        {"right down", WM_RBUTTONDOWN, 0, MAKELPARAM(9, 8), MessageId::RightButtonDown, 0, pointParam(9, 8)},
        {"middle up", WM_MBUTTONUP, 0, MAKELPARAM(6, 6), MessageId::MiddleButtonUp, 0, pointParam(6, 6)},
        {"left of the client area", WM_MOUSEMOVE, 0, MAKELPARAM(-3, 2), MessageId::MouseMove, 0, pointParam(-3, 2)},
    };
    for (const Case& c : cases) {
        const Message message = roundTrip(c.native, c.wParam, c.lParam);
        EXPECT_EQ(message.window, window) << c.what;
        EXPECT_EQ(message.id, c.id) << c.what;
        EXPECT_EQ(message.wParam, c.expectedW) << c.what;
        EXPECT_EQ(message.lParam, c.expectedL) << c.what;
        // Sends the translated message on, to show that the procedure sees the same id and lParam
        // as the loop did. The list keeps growing from case to case, so the newest entry is the
        // one compared.
        dispatchMessage(message);
        ASSERT_FALSE(received.empty()) << c.what << " reached the procedure";
        EXPECT_EQ(received.back().id, c.id) << c.what;
        EXPECT_EQ(received.back().lParam, c.expectedL) << c.what;
    }
}

TEST_F(Win32Backend, TheWheelTurnsSignedAtItsClientPoint) {
    POINT origin{0, 0};
    // Windows gives the wheel's position in screen coordinates, unlike the other mouse messages in
    // this file. The client area's origin is added on the way in, and plain (12, 9) must come out.
    ClientToScreen(hwnd, &origin);
    const Message message = roundTrip(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WheelNotch)),
                                      MAKELPARAM(origin.x + 12, origin.y + 9));
    EXPECT_EQ(message.id, MessageId::MouseWheel);
    // The native turn is a signed 16-bit value in the high word of wParam. The platform's wParam
    // is unsigned, so the cast to intptr_t is needed to get the negative turn back.
    EXPECT_EQ(static_cast<intptr_t>(message.wParam), -WheelNotch);
    EXPECT_EQ(message.lParam, pointParam(12, 9));
}

TEST_F(Win32Backend, TranslatingAKeyPostsItsCharacter) {
    const Message key = roundTrip(WM_KEYDOWN, 'B', 0x00300001);
    ASSERT_EQ(key.id, MessageId::KeyDown);
    // Takes the platform's message, not the native one, and puts the character in the queue, where
    // the next peekMessage finds it.
    EXPECT_TRUE(translateMessage(key));
    Message character;
    ASSERT_TRUE(peekMessage(character));
    EXPECT_EQ(character.id, MessageId::Char);
    // Shift and Caps Lock on the display decide the case, so both letters pass.
    EXPECT_TRUE(character.wParam == 'b' || character.wParam == 'B') << character.wParam;
}

TEST_F(Win32Backend, ShowingSizesAndPaintsAndDestroyingSendsDestroy) {
    showWindow(window);
    Message message;
    while (peekMessage(message)) dispatchMessage(message);
    bool sized = false, painted = false;
    for (const Received& r : received) {
        // Size packs the height into the high word and the width into the low one: 150 * 65536 +
        // 200 = 9830600.
        if (r.id == MessageId::Size && r.wParam == static_cast<uintptr_t>(SizeKind::Restored) &&
            r.lParam == ((150 << 16) | 200)) {
            sized = true;
        }
        if (r.id == MessageId::Paint) painted = true;
    }
    EXPECT_TRUE(sized) << "Size with the client size";
    EXPECT_TRUE(painted);
    // Drops what showing the window recorded, so that the last entry below can come only from the
    // destruction.
    received.clear();
    EXPECT_TRUE(destroyWindow(window));
    window = nullptr;
    // The window may first hear that it loses the focus; Destroy comes last.
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().id, MessageId::Destroy);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Win32Backend, CloseByDefaultDestroysTheWindow) {
    // SendMessageA calls the procedure directly and returns when it is done, so the window is
    // already gone on the next line without a message loop.
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    window = nullptr;
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received.front().id, MessageId::Close);
    EXPECT_EQ(received.back().id, MessageId::Destroy);
}

TEST_F(Win32Backend, QuitEndsTheLoopWithItsCode) {
    postQuitMessage(7);
    Message message;
    // False marks the end of the loop, but the message is still filled in: its wParam carries the
    // exit code.
    EXPECT_FALSE(getMessage(message));
    EXPECT_EQ(message.id, MessageId::Quit);
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(Win32Backend, WaitingTimesOutOnTheClockAndSeesAPostedMessage) {
    // A message still waiting would end the timed wait at once, so the queue is emptied first.
    Message drained;
    while (peekMessage(drained)) dispatchMessage(drained);
    const uint32_t start = tickCount();
    EXPECT_FALSE(waitMessage(60));
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x30 gives 0x40,
    // which is 64 ms. The bounds leave 5 ms below for the clock's rounding and plenty above for a
    // busy machine.
    const uint32_t waited = tickCount() - start;
    EXPECT_GE(waited, 55u);
    EXPECT_LT(waited, 1000u);
    PostMessageA(hwnd, WM_KEYDOWN, 'C', 1);
    EXPECT_TRUE(waitMessage(1000));
    // Waiting does not take the message out of the queue, so a second wait with no time at all
    // still sees it.
    EXPECT_TRUE(waitMessage(0));
}

TEST_F(Win32Backend, PalettesAndBitmapsAreNotFreedWhileSelected) {
    LogPalette log;
    for (int i = 0; i < 256; ++i) log.entries[i] = PaletteEntry{uint8_t(i), uint8_t(255 - i), 7, PaletteNoCollapse};
    LogicalPalette* palette = createPalette(log);
    ASSERT_NE(palette, nullptr);
    DeviceContext* dc = getDC(window);
    ASSERT_NE(dc, nullptr);
    // Selecting hands back the palette that was there before. It must be kept, because putting it
    // back is what frees the new one for deletion.
    LogicalPalette* stock = selectPalette(dc, palette);
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(deletePalette(palette)) << "selected into a context";
    EXPECT_FALSE(deletePalette(stock)) << "the stock palette";
    // The refused deletion left the palette intact: it is still the selected one here, and can be
    // deleted once it is out of the context.
    EXPECT_EQ(selectPalette(dc, stock), palette);
    EXPECT_TRUE(deletePalette(palette));
    releaseDC(window, dc);

    DeviceContext* memory = createOffscreenContext();
    DibInfo info;
    ASSERT_TRUE(recommendDibFormat(info.header));
    info.header.width = 8;
    // A negative height makes the bitmap top-down, so the first row in memory is the top one.
    info.header.height = -4;
    uint8_t* bits = nullptr;
    Bitmap* bitmap = createDibBitmap(memory, info, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    // The same rule as for palettes: the previous bitmap comes back, goes in again below, and only
    // then may the new one and the context be deleted.
    Bitmap* first = selectBitmap(memory, bitmap);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(deleteBitmap(bitmap)) << "selected into a context";
    EXPECT_FALSE(deleteBitmap(first)) << "the stock bitmap";
    EXPECT_EQ(selectBitmap(memory, first), bitmap);
    EXPECT_TRUE(deleteBitmap(bitmap));
    EXPECT_TRUE(deleteContext(memory));
}

TEST_F(Win32Backend, TheSystemPaletteKeepsItsStaticColoursAndTakesTheFreeEntries) {
    // A null window asks for the context of the whole screen.
    DeviceContext* screen = getDC(nullptr);
    ASSERT_NE(screen, nullptr);
    PaletteEntry system[256];
    ASSERT_EQ(getSystemPaletteEntries(screen, 0, 256, system), 256);
    EXPECT_EQ(system[0].red + system[0].green + system[0].blue, 0) << "entry 0 is black";
    EXPECT_EQ(system[255].red + system[255].green + system[255].blue, 3 * 255) << "entry 255 is white";
    LogPalette log;
    for (int i = 0; i < 256; ++i) log.entries[i] = PaletteEntry{uint8_t(i), 1, uint8_t(255 - i), PaletteNoCollapse};
    LogicalPalette* palette = createPalette(log);
    LogicalPalette* previous = selectPalette(screen, palette);
    EXPECT_GT(realizePalette(screen), 0);
    // realizePalette answers how many system entries it changed, so a repeat must give 0.
    EXPECT_EQ(realizePalette(screen), 0) << "the same palette again changes nothing";
    PaletteEntry after[256];
    ASSERT_EQ(getSystemPaletteEntries(screen, 0, 256, after), 256);
    for (int i = 0; i < 256; ++i) {
        // On a 256-colour display Windows reserves the first and last ten entries for its static
        // colours, which leaves 236 free. Entry 9 must keep its old colour, while entry 10 becomes
        // 10, 1, 245 from the logical palette.
        const bool free = i >= 10 && i < 246;
        const PaletteEntry want = free ? log.entries[i] : system[i];
        EXPECT_TRUE(after[i].red == want.red && after[i].green == want.green && after[i].blue == want.blue) << i;
    }
    // Deletion is refused while the palette is selected, so the old one goes back first.
    selectPalette(screen, previous);
    deletePalette(palette);
    releaseDC(nullptr, screen);
}

TEST_F(Win32Backend, CopiesShowTheColourTableAsItIsNow) {
    showWindow(window);
    DeviceContext* memory = createOffscreenContext();
    DibInfo info;
    recommendDibFormat(info.header);
    info.header.width = 64;
    info.header.height = -48;
    // The order is blue, green, red, so this entry shows as RGB(10, 20, 30).
    info.colours[3] = DibColour{30, 20, 10, 0};
    uint8_t* bits = nullptr;
    Bitmap* bitmap = createDibBitmap(memory, info, &bits);
    Bitmap* first = selectBitmap(memory, bitmap);
    // Rows of a DIB are padded to four bytes. At 64 pixels there is no padding, so the picture can
    // be filled as one run of 3072 bytes.
    for (int i = 0; i < 64 * 48; ++i) bits[i] = 3;
    DeviceContext* dc = getDC(window);
    ASSERT_TRUE(copyArea(dc, 0, 0, 64, 48, memory, 0, 0));
    EXPECT_EQ(GetPixel(GetDC(hwnd), 5, 5), RGB(10, 20, 30));
    // Nothing but the table in info changes, and no call is told of it. The next copy must still
    // show the new colour, so the bitmap reads info at copy time and info has to outlive it.
    info.colours[3] = DibColour{200, 100, 50, 0};
    ASSERT_TRUE(copyArea(dc, 0, 0, 64, 48, memory, 0, 0));
    EXPECT_EQ(GetPixel(GetDC(hwnd), 5, 5), RGB(50, 100, 200));
    // PaletteEntry starts with red, unlike DibColour, so 1, 2, 3 reads back in the same order.
    ASSERT_TRUE(fillArea(dc, Rect{0, 0, 8, 8}, PaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(GetPixel(GetDC(hwnd), 2, 2), RGB(1, 2, 3));
    releaseDC(window, dc);
    selectBitmap(memory, first);
    deleteBitmap(bitmap);
    deleteContext(memory);
}

TEST_F(Win32Backend, TheClockCountsMilliseconds) {
    const uint32_t start = tickCount();
    Sleep(50);
    const uint32_t passed = tickCount() - start;
    EXPECT_GE(passed, 45u);
    EXPECT_LT(passed, 1000u);
}

TEST_F(Win32Backend, SoundOpensOrSaysThereIsNoDevice) {
    // Static so that the callback, which has no captures, can reach it.
    static int calls = 0;
    AudioFormat obtained;
    const bool opened = openAudio(
        22050,
        [](void*, int16_t* frames, uint32_t count) {
            // A frame is a left and a right sample, so 512 frames are 1024 values to fill.
            for (uint32_t i = 0; i < count * 2; ++i) frames[i] = 0;
            ++calls;
        },
        nullptr, obtained);
    // A machine without a sound device passes too; the rest is checked only when one opened.
    if (opened) {
        EXPECT_EQ(obtained.rate, 22050u);
        EXPECT_GT(obtained.bufferFrames, 0u);
        EXPECT_FALSE(openAudio(
            22050, [](void*, int16_t*, uint32_t) {}, nullptr, obtained))
            << "one device";
        closeAudio();
        // Taken after closeAudio returned; a callback still running late would raise the count
        // during the sleep.
        const int after = calls;
        Sleep(100);
        EXPECT_EQ(calls, after) << "no call once closeAudio returned";
    }
    closeAudio();  // closing what is not open does nothing
}

}  // namespace
