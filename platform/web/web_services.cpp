// The pointer, message boxes, the clock and the program's loop on a web page:
// the browser owns the loop and calls one turn per display refresh.
#include <cstdio>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_state.h"

// A dialog with the text and an OK button; the page goes on behind it.
// clang-format off
EM_JS(void, palette8MessageBox, (const char* text), {
    const message = UTF8ToString(text);
    const dialog = document.createElement('dialog');
    dialog.className = 'palette8-message';
    const paragraph = document.createElement("p");
    paragraph.textContent = message;
    const form = document.createElement('form');
    form.method = 'dialog';
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    form.appendChild(ok);
    dialog.appendChild(paragraph);
    dialog.appendChild(form);
    dialog.addEventListener('close', () => dialog.remove());
    document.body.appendChild(dialog);
    if (dialog.showModal) dialog.showModal(); else dialog.setAttribute("open", "open");
    (window.palette8Messages = window.palette8Messages || []).push(message);
});
// clang-format on

// clang-format off
EM_JS(void, palette8ShowPointer, (int show), {
    for (const canvas of document.querySelectorAll('canvas.palette8-window')) {
        canvas.style.cursor = show ? "auto" : "none";
    }
});
// clang-format on

// What the turns cost, for the page's own figures.
// clang-format off
EM_JS(void, palette8TurnTimed, (double milliseconds), {
    window.palette8Turns = (window.palette8Turns || 0) + 1;
    window.palette8TurnMs = (window.palette8TurnMs || 0) + milliseconds;
});
// clang-format on

// Tells the page (and its tests) that the program's loop has ended.
// clang-format off
EM_JS(void, palette8LoopEnded, (), {
    if (window.palette8Ended) window.palette8Ended();
    window.palette8LoopDone = true;
});
// clang-format on

namespace platform {
namespace {

struct Loop {
    LoopTurn turn = nullptr;
    void* context = nullptr;
};

void runTurn(void* data) {
    auto* loop = static_cast<Loop*>(data);
    web::samplePads();
    const double start = emscripten_get_now();
    const bool going = loop->turn(loop->context);
    palette8TurnTimed(emscripten_get_now() - start);
    if (!going) {
        emscripten_cancel_main_loop();
        palette8LoopEnded();
    }
}

}  // namespace

Cursor* arrowCursor() {
    static Cursor arrow;
    return &arrow;
}

bool cursorPosition(int& x, int& y) {
    x = web::webState().pointerX;
    y = web::webState().pointerY;
    return true;
}

int showCursor(bool show) {
    int& count = web::webState().cursorCount;
    count += show ? 1 : -1;
    palette8ShowPointer(count >= 0 ? 1 : 0);
    return count;
}

void messageBox(const char* text) {
    if (text == nullptr) text = "";
    std::fprintf(stderr, "%s\n", text);
    palette8MessageBox(text);
}

uint32_t tickCount() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

// Every requestAnimationFrame is a turn, so the page is paced by the display
// whatever paced asks. The loop lives as long as the page: runLoop never
// returns, and main's frame stays as it was for the turns to use.
void runLoop(LoopTurn turn, void* context, bool) {
    static Loop loop;
    loop = Loop{turn, context};
    emscripten_set_main_loop_arg(runTurn, &loop, 0, 1);
}

}  // namespace platform
