// Keys, mouse and pads through the display window on the headless backend:
// codes arrive as sent, key-up follows key-down, and the held state, the
// mouse's buttons, wheel and place and the pads' buttons and axes follow them.
#include "graphics/display/input_state.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/input_queue.h"
#include "graphics/core/service_reset.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "platform/headless/headless_control.h"
#include "platform/key_codes.h"

namespace graphics {
namespace {

namespace headless = platform::headless;
namespace Key = platform::Key;
using platform::MessageId;
using platform::PadAxis;
using platform::PadButton;

// Feeds simulated keys, mouse messages and pad changes to a display window and checks what the
// program can read back. Input takes two forms: state, which holds the latest condition of a key,
// button, wheel or axis, and queues of characters and mouse events, which are popped in order of
// arrival. Neither is examined until takeAll has dispatched the waiting messages. The window has a
// canvas and a client area of the same size, so mouse positions need no scaling.
constexpr const char* className = "INPUTTEST";

// Keeps a window that is shown and registered as mainWindow, and a record of the key messages that
// passed through takeAll, so a test can check both the raw messages and the state they lead to.
class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
        platform::WindowClass windowClass{className, windowProc, 0x100B, platform::arrowCursor()};
        ASSERT_TRUE(platform::registerClass(windowClass));
        std::vector<ColourTriple> colours(256);
        ErrorCode result = ErrorCode::ReadError;
        window = std::make_unique<DisplayWindow>(result, 320, 200, colours.data(), className, "Input",
                                                 platform::WindowStyle::Overlapped, 0, 0, 320, 200);
        ASSERT_EQ(result, ErrorCode::Ok);
        mainWindow = window.get();
        platform::showWindow(window->hwnd);
        hwnd = window->hwnd;
        // Clears away the messages caused by creating and showing the window, so that a test
        // starts with none waiting.
        takeAll();
    }
    void TearDown() override {
        window.reset();
        headless::reset();
        resetDisplayStateForTests();
    }

    // Hands on every waiting message, noting the key messages as they go by.
    void takeAll() {
        platform::Message message;
        while (platform::peekMessage(message) && message.id != MessageId::Quit) {
            // Noted before dispatch, so the record holds the message as it was sent, whatever its
            // handler does.
            if (message.id == MessageId::KeyDown || message.id == MessageId::KeyUp) keyMessages.push_back(message);
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
    }

    std::unique_ptr<DisplayWindow> window;
    platform::Window* hwnd = nullptr;
    std::vector<platform::Message> keyMessages;
};

TEST_F(InputStateTest, EachKeyOfTheTableArrivesAndIsHeldUntilItsKeyUp) {
    // A sample from each group of codes: arrows, function keys at 1, 12 and 24, editing keys, both
    // sides of the modifiers, the number pad, punctuation, letters and digits. The sides are
    // listed separately because they are held and released separately.
    const uint16_t table[] = {Key::Left,
                              Key::Right,
                              Key::Up,
                              Key::Down,
                              Key::function(1),
                              Key::function(12),
                              Key::function(24),
                              Key::Escape,
                              Key::Return,
                              Key::Space,
                              Key::Tab,
                              Key::Backspace,
                              Key::Home,
                              Key::End,
                              Key::PageUp,
                              Key::PageDown,
                              Key::Insert,
                              Key::Delete,
                              Key::LeftShift,
                              Key::RightShift,
                              Key::LeftControl,
                              Key::RightControl,
                              Key::LeftAlt,
                              Key::RightAlt,
                              Key::Numpad0 + 7,
                              Key::Minus,
                              Key::Slash,
                              'A',
                              'Z',
                              '0',
                              '9'};
    for (const uint16_t code : table) {
        SCOPED_TRACE(code);
        // Emptied for each code, so that the count of three below covers just this key's press,
        // repeat and release.
        keyMessages.clear();
        EXPECT_FALSE(isKeyDown(code));
        headless::pressKey(hwnd, code);
        takeAll();
        EXPECT_TRUE(isKeyDown(code));
        headless::pressKey(hwnd, code, 0, true);  // held long enough to repeat
        takeAll();
        EXPECT_TRUE(isKeyDown(code));
        headless::releaseKey(hwnd, code);
        takeAll();
        EXPECT_FALSE(isKeyDown(code));
        // Stops the test here if a message is missing, because the lines below index the record up
        // to 2.
        ASSERT_EQ(keyMessages.size(), 3u);
        EXPECT_EQ(keyMessages[0].id, MessageId::KeyDown);
        EXPECT_EQ(keyMessages[0].wParam, code);
        // Press and repeat are both KeyDown messages; the repeat mark in lParam is what tells them
        // apart.
        EXPECT_FALSE(platform::keyRepeated(keyMessages[0].lParam));
        EXPECT_TRUE(platform::keyRepeated(keyMessages[1].lParam));
        EXPECT_EQ(keyMessages[2].id, MessageId::KeyUp);
        EXPECT_EQ(keyMessages[2].wParam, code);
    }
    EXPECT_EQ(popKey(), 0) << "keys without a character queue none";
}

TEST_F(InputStateTest, KeysThatTypeACharacterQueueItAndSidesMakeTheSideBlindState) {
    // The third argument is the character that the key types. Escape queues 27 and Return 13, and
    // they are popped in that order; the shift key is sent without one and queues nothing.
    headless::pressKey(hwnd, Key::Escape, 27);
    headless::pressKey(hwnd, Key::Return, 13);
    headless::pressKey(hwnd, Key::RightShift);
    takeAll();
    EXPECT_EQ(popKey(), 27);
    EXPECT_EQ(popKey(), 13);
    // Key::Shift answers for either side, so the right key alone sets it while LeftShift stays up.
    // Once the right key is released neither side is held, and Key::Shift goes up too.
    EXPECT_TRUE(isKeyDown(Key::Shift));
    EXPECT_FALSE(isKeyDown(Key::LeftShift));
    EXPECT_FALSE(isKeyDown(Key::Control));
    headless::releaseKey(hwnd, Key::RightShift);
    takeAll();
    EXPECT_FALSE(isKeyDown(Key::Shift));
}

TEST_F(InputStateTest, LosingTheFocusReleasesEveryKeyAndButton) {
    headless::pressKey(hwnd, 'W');
    headless::mouseMessage(hwnd, MessageId::LeftButtonDown, 5, 5);
    takeAll();
    EXPECT_TRUE(isKeyDown('W'));
    EXPECT_TRUE(isKeyDown(Key::LeftButton));
    EXPECT_TRUE(window->active);
    // No key-up or button-up is sent in this test, so the held state can be cleared only by the
    // loss of focus. Without that, 'W' would seem held until it was pressed and released again.
    headless::setFocus(hwnd, false);
    takeAll();
    EXPECT_FALSE(window->active);
    EXPECT_FALSE(isKeyDown('W')) << "its key-up went to another window";
    EXPECT_FALSE(mouseState().left);
    headless::setFocus(hwnd, true);
    takeAll();
    EXPECT_TRUE(window->active);
}

// Each message must do two things: queue one event of the matching kind and update the state that
// mouseState and isKeyDown read. Buttons have key codes of their own, so they can be asked about
// like keys. The cases share one window, and the state carries over from one to the next.
TEST_F(InputStateTest, MouseButtonsWheelAndPlaceAreStateAndEvents) {
    struct Case {
        MessageId message;
        MouseEventKind kind;
        uint16_t key;  // the button's key, or 0
        bool down;
    };
    const Case cases[] = {
        {MessageId::LeftButtonDown, MouseEventKind::LeftDown, Key::LeftButton, true},
        {MessageId::LeftButtonUp, MouseEventKind::LeftUp, Key::LeftButton, false},
        {MessageId::LeftButtonDoubleClick, MouseEventKind::LeftDoubleClick, Key::LeftButton, true},
        {MessageId::RightButtonDown, MouseEventKind::RightDown, Key::RightButton, true},
        {MessageId::RightButtonUp, MouseEventKind::RightUp, Key::RightButton, false},
        {MessageId::MiddleButtonDown, MouseEventKind::MiddleDown, Key::MiddleButton, true},
        {MessageId::MiddleButtonDoubleClick, MouseEventKind::MiddleDoubleClick, Key::MiddleButton, true},
        {MessageId::MiddleButtonUp, MouseEventKind::MiddleUp, Key::MiddleButton, false},
        {MessageId::MouseMove, MouseEventKind::Move, 0, false},
    };
    // Raised before each message, so the first goes to 4, 8 and the next to 5, 10. No two cases
    // share a place, and an event or state left over from the case before would show.
    int16_t x = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ++x;
        headless::mouseMessage(hwnd, c.message, x, 2 * x);
        takeAll();
        MouseEvent event;
        ASSERT_TRUE(popMouseEvent(event));
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.x, x);
        EXPECT_EQ(mouseState().x, x) << "one to one: canvas pixels are client pixels";
        EXPECT_EQ(mouseState().y, 2 * x);
        // A move has no button, so there is no key to check for it.
        if (c.key != 0) {
            EXPECT_EQ(isKeyDown(c.key), c.down);
        }
    }
    EXPECT_TRUE(isKeyDown(Key::LeftButton)) << "the double click holds the button";
    // The middle button's last message was its button-up, after a press and a double click, so it
    // ends released.
    EXPECT_FALSE(mouseState().middle);

    // The two turns stay separate events with their own deltas, while the state adds them up: 1
    // notch and -3 notches leave -2.
    headless::turnWheel(hwnd, platform::WheelNotch, 30, 40);
    headless::turnWheel(hwnd, -3 * platform::WheelNotch, 30, 40);
    takeAll();
    MouseEvent event;
    ASSERT_TRUE(popMouseEvent(event));
    EXPECT_EQ(event.kind, MouseEventKind::Wheel);
    EXPECT_EQ(event.delta, platform::WheelNotch);
    ASSERT_TRUE(popMouseEvent(event));
    EXPECT_EQ(event.delta, -3 * platform::WheelNotch);
    EXPECT_EQ(mouseState().wheel, -2 * platform::WheelNotch);
}

TEST_F(InputStateTest, PadsReportButtonsAndAxesWithADeadZone) {
    EXPECT_FALSE(padConnected(1));
    headless::connectPad(hwnd, 1);
    takeAll();
    EXPECT_TRUE(padConnected(1));
    EXPECT_FALSE(padConnected(0));

    headless::pressPadButton(hwnd, 1, PadButton::South, true);
    headless::pressPadButton(hwnd, 1, PadButton::Start, true);
    // Pressed and released before the queue is drained, so the state must follow the messages in
    // order and end with the button up.
    headless::pressPadButton(hwnd, 1, PadButton::Start, false);
    takeAll();
    EXPECT_TRUE(padButton(1, PadButton::South));
    EXPECT_FALSE(padButton(1, PadButton::Start));
    EXPECT_FALSE(padButton(0, PadButton::South)) << "another pad";

    // Readings inside the dead zone give 0, and the rest of the range is rescaled to start from 0
    // at its edge. With an edge of 8000, a raw 20384 gives (20384 - 8000) / (32767 - 8000) = 12384
    // / 24767, about 0.5. Both ends of the raw range, 32767 and -32768, must come out as a full 1
    // and -1.
    const struct {
        PadAxis axis;
        int16_t raw;
        float expected;
    } axes[] = {
        {PadAxis::LeftX, 32767, 1.0f},      {PadAxis::LeftX, -32768, -1.0f}, {PadAxis::LeftY, 7999, 0.0f},
        {PadAxis::LeftY, -8000, 0.0f},      {PadAxis::RightX, 20384, 0.5f},  {PadAxis::RightTrigger, 32767, 1.0f},
        {PadAxis::LeftTrigger, 3000, 0.0f},
    };
    for (const auto& a : axes) {
        SCOPED_TRACE(a.raw);
        headless::movePadAxis(hwnd, 1, a.axis, a.raw);
        takeAll();
        EXPECT_NEAR(padAxis(1, a.axis), a.expected, 0.001f);
    }
    // No new movement is sent: the trigger still stands at the raw 3000 that read as 0 a moment
    // ago. The dead zone is therefore applied when the axis is read, and changing it affects
    // positions already stored.
    setPadDeadZone(0);
    EXPECT_NEAR(padAxis(1, PadAxis::LeftTrigger), 3000.0f / 32767.0f, 0.001f);

    // South is still held and LeftX was last at its far left, so these readings show that
    // disconnecting clears a pad's buttons and axes without any release messages.
    headless::disconnectPad(hwnd, 1);
    takeAll();
    EXPECT_FALSE(padConnected(1));
    EXPECT_FALSE(padButton(1, PadButton::South));
    EXPECT_EQ(padAxis(1, PadAxis::LeftX), 0.0f);
}

// A minimised window reports a client width of 0, so code that divides by the width or scales to
// it must look at minimised first. Restoring brings back 320 by 200 without the program setting
// the size again.
TEST_F(InputStateTest, MinimisingTellsTheWindowAndRestoringBringsItsSizeBack) {
    headless::minimise(hwnd);
    takeAll();
    EXPECT_TRUE(window->minimised);
    EXPECT_EQ(window->clientWidth, 0);
    headless::restore(hwnd);
    takeAll();
    EXPECT_FALSE(window->minimised);
    EXPECT_EQ(window->clientWidth, 320);
    EXPECT_EQ(window->clientHeight, 200);
}

}  // namespace
}  // namespace graphics
