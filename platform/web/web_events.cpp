// The page's keyboard, pointer, wheel, touch, focus and game-pad events turned
// into the window system's messages, as they come (the browser calls these
// between frames), and the waits a page cannot make.
#include <cmath>
#include <cstring>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/key_codes.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_state.h"

namespace platform::web {
namespace {

constexpr uintptr_t leftFlag = 1;
constexpr uintptr_t rightFlag = 2;
constexpr uintptr_t middleFlag = 0x10;
// A second press this soon and this near the first is a double click.
constexpr double doubleClickMs = 500;
constexpr int doubleClickPixels = 4;

uintptr_t heldButtons = 0;

Window* windowOf(void* userData) {
    Window* window = static_cast<Window*>(userData);
    return detail::windowAlive(window) ? window : nullptr;
}

// A point on the canvas in CSS pixels as a client pixel of the window.
void clientPoint(Window* window, double cssX, double cssY, int& x, int& y) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(window->native->canvas.c_str(), &cssWidth, &cssHeight);
    const int width = window->native->width, height = window->native->height;
    x = cssWidth > 0 ? static_cast<int>(std::floor(cssX * width / cssWidth)) : static_cast<int>(cssX);
    y = cssHeight > 0 ? static_cast<int>(std::floor(cssY * height / cssHeight)) : static_cast<int>(cssY);
}

// The one character a key event types, or 0: a single code point of the basic
// plane, without Control or Meta held.
uint32_t typedCharacter(const EmscriptenKeyboardEvent& e) {
    if (e.ctrlKey || e.metaKey) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(e.key);
    uint32_t code = *p;
    int extra = 0;
    if (code >= 0xF0) return 0;
    if (code >= 0xE0) {
        code &= 0x0F;
        extra = 2;
    } else if (code >= 0xC0) {
        code &= 0x1F;
        extra = 1;
    } else if (code < 0x20 || code == 0x7F)
        return 0;
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
        if ((*p & 0xC0) != 0x80) return 0;
        code = (code << 6) | (*p & 0x3F);
    }
    return *p == 0 ? code : 0;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    Window* window = pageWindow();
    if (window == nullptr) return EM_FALSE;
    const uint16_t key = virtualKeyOf(e->code);
    if (key == Key::None) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        detail::postMessage(window, MessageId::KeyDown, key, keyParam(controlCharacterOf(key), e->repeat));
        if (const uint32_t typed = typedCharacter(*e)) detail::postMessage(window, MessageId::Char, typed, 0);
    } else {
        detail::postMessage(window, MessageId::KeyUp, key, keyParam(controlCharacterOf(key), false));
    }
    // The page itself must not scroll or search while a game is played.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    Window* window = windowOf(userData);
    if (window == nullptr) return EM_FALSE;
    WebState& s = webState();
    s.pointerX = static_cast<int>(e->screenX);
    s.pointerY = static_cast<int>(e->screenY);
    int x = 0, y = 0;
    clientPoint(window, e->targetX, e->targetY, x, y);
    const intptr_t point = pointParam(x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        detail::postMessage(window, MessageId::MouseMove, heldButtons, point);
        return EM_TRUE;
    }
    const int button = e->button;  // 0 left, 1 middle, 2 right
    if (button > 2) return EM_FALSE;
    const uintptr_t flag = button == 0 ? leftFlag : button == 1 ? middleFlag : rightFlag;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (down) {
        const double now = emscripten_get_now();
        const bool second = (window->classStyle & ClassStyle::DoubleClicks) && s.lastClickButton == button &&
                            now - s.lastClickTime <= doubleClickMs && std::abs(x - s.lastClickX) <= doubleClickPixels &&
                            std::abs(y - s.lastClickY) <= doubleClickPixels;
        // A third press starts a new pair.
        s.lastClickTime = second ? -1e9 : now;
        s.lastClickButton = button;
        s.lastClickX = x;
        s.lastClickY = y;
        heldButtons |= flag;
        const MessageId pressed[] = {MessageId::LeftButtonDown, MessageId::MiddleButtonDown,
                                     MessageId::RightButtonDown};
        const MessageId doubled[] = {MessageId::LeftButtonDoubleClick, MessageId::MiddleButtonDoubleClick,
                                     MessageId::RightButtonDoubleClick};
        detail::postMessage(window, second ? doubled[button] : pressed[button], heldButtons, point);
    } else {
        heldButtons &= ~flag;
        const MessageId released[] = {MessageId::LeftButtonUp, MessageId::MiddleButtonUp, MessageId::RightButtonUp};
        detail::postMessage(window, released[button], heldButtons, point);
    }
    return EM_TRUE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* userData) {
    Window* window = windowOf(userData);
    if (window == nullptr) return EM_FALSE;
    // A notch is about 100 pixels, 3 lines or one page of scrolling; down the
    // page is towards the user.
    const double perNotch = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    const long turn = std::lround(-e->deltaY / perNotch * WheelNotch);
    if (turn == 0) return EM_TRUE;
    int x = 0, y = 0;
    clientPoint(window, e->mouse.targetX, e->mouse.targetY, x, y);
    detail::postMessage(window, MessageId::MouseWheel, static_cast<uintptr_t>(static_cast<intptr_t>(turn)),
                        pointParam(x, y));
    return EM_TRUE;
}

// The first finger is the left button.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    Window* window = windowOf(userData);
    if (window == nullptr || e->numTouches < 1) return EM_FALSE;
    const EmscriptenTouchPoint& touch = e->touches[0];
    int x = 0, y = 0;
    clientPoint(window, touch.targetX, touch.targetY, x, y);
    const intptr_t point = pointParam(x, y);
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            detail::postMessage(window, MessageId::MouseMove, heldButtons, point);
            heldButtons |= leftFlag;
            detail::postMessage(window, MessageId::LeftButtonDown, heldButtons, point);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: detail::postMessage(window, MessageId::MouseMove, heldButtons, point); break;
        default:
            heldButtons &= ~leftFlag;
            detail::postMessage(window, MessageId::LeftButtonUp, heldButtons, point);
            break;
    }
    return EM_TRUE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*) {
    if (Window* window = pageWindow()) {
        const bool gained = type == EMSCRIPTEN_EVENT_FOCUS;
        detail::postMessage(window, MessageId::Activate, gained ? 1 : 0, 0);
        if (gained) detail::postMessage(window, MessageId::QueryNewPalette, 0, 0);
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (Window* window = pageWindow()) {
        // A hidden page is a minimised window; shown again, it has its size back.
        NativeWindow& native = *window->native;
        if (e->hidden) {
            native.shownWidth = window->clientWidth;
            native.shownHeight = window->clientHeight;
            detail::clientResized(window, 0, 0, SizeKind::Minimised);
        } else {
            detail::clientResized(window, native.shownWidth, native.shownHeight);
        }
    }
    return EM_FALSE;
}

int16_t axisValue(double value, bool trigger) {
    const double scaled = trigger ? value * 32767.0 : value * 32767.5 - 0.5;
    return static_cast<int16_t>(std::lround(std::fmax(trigger ? 0.0 : -32768.0, std::fmin(32767.0, scaled))));
}

}  // namespace

void listenTo(NativeWindow& native) {
    const char* canvas = native.canvas.c_str();
    void* window = native.owner;
    emscripten_set_mousedown_callback(canvas, window, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvas, window, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas, window, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(canvas, window, EM_TRUE, onWheel);
    emscripten_set_touchstart_callback(canvas, window, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, window, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, window, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, window, EM_TRUE, onTouch);
    static bool pageListened = false;
    if (pageListened) return;
    pageListened = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
}

// The Gamepad API is read, not told: each frame compares what it shows with
// the frame before. Pads in the standard layout name their buttons by place.
void samplePads() {
    Window* window = pageWindow();
    if (window == nullptr || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    static const PadButton standard[16] = {
        PadButton::South,        PadButton::East,          PadButton::West,      PadButton::North,
        PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Count,     PadButton::Count,
        PadButton::Back,         PadButton::Start,         PadButton::LeftStick, PadButton::RightStick,
        PadButton::DpadUp,       PadButton::DpadDown,      PadButton::DpadLeft,  PadButton::DpadRight,
    };
    const int count = emscripten_get_num_gamepads();
    for (int pad = 0; pad < MaxPads; ++pad) {
        WebState::Pad& seen = webState().pads[pad];
        EmscriptenGamepadEvent now{};
        const bool connected =
            pad < count && emscripten_get_gamepad_status(pad, &now) == EMSCRIPTEN_RESULT_SUCCESS && now.connected;
        if (connected != seen.connected) {
            detail::postMessage(window, connected ? MessageId::PadAdded : MessageId::PadRemoved,
                                static_cast<uintptr_t>(pad), 0);
            seen = WebState::Pad{};
            seen.connected = connected;
        }
        if (!connected) continue;
        for (int b = 0; b < 16 && b < now.numButtons; ++b) {
            const bool down = now.digitalButton[b] != 0;
            if (down == seen.buttons[b]) continue;
            seen.buttons[b] = down;
            if (standard[b] == PadButton::Count) continue;  // the triggers, which are axes here
            detail::postMessage(window, down ? MessageId::PadButtonDown : MessageId::PadButtonUp,
                                static_cast<uintptr_t>(pad), static_cast<intptr_t>(standard[b]));
        }
        int16_t axes[6] = {};
        for (int a = 0; a < 4 && a < now.numAxes; ++a) axes[a] = axisValue(now.axis[a], false);
        if (now.numButtons > 7) {
            axes[4] = axisValue(now.analogButton[6], true);
            axes[5] = axisValue(now.analogButton[7], true);
        }
        for (int a = 0; a < 6; ++a) {
            if (axes[a] == seen.axes[a]) continue;
            seen.axes[a] = axes[a];
            detail::postMessage(window, MessageId::PadAxisMoved, static_cast<uintptr_t>(pad),
                                padAxisParam(static_cast<PadAxis>(a), axes[a]));
        }
    }
}

}  // namespace platform::web

namespace platform::detail {

// Events arrive through the callbacks above while the page waits between
// frames, so there is nothing to fetch, and a wait the page would have to make
// ends at once. One that only a new event could end (getMessage with nothing
// waiting) is answered with an empty message for no window: the program's
// turn hands it on, to nobody, and gives the browser its turn.
bool nativePump(int waitMilliseconds) {
    if (waitMilliseconds < 0 && !messageWaiting()) state().queue.push_back(Message{});
    return true;
}

void nativeWaitFor(uint32_t) {}

}  // namespace platform::detail
