// The window plumbing the programs share: their window class, their main
// window and the loop of turns of the programs that draw between messages.
// Each program keeps its own texts, exit codes and start-up order.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
#include "graphics/display/display_window.h"
#include "platform/platform.h"

namespace programs {

// Registers the class every program's window belongs to, with the library's
// window procedure; false when the system refuses it.
bool registerProgramClass(const char* className);

// Makes graphics::mainWindow, an overlapped window at the default position
// whose bitmap and client area both have the size, in the colours (a table of
// 256). On failure nothing is left of the window (mainWindow is null) and the
// class stays registered: the caller says what went wrong and unregisters it.
graphics::ErrorCode openMainWindow(const char* className, const char* title, int16_t width, int16_t height,
                                   const graphics::ColourTriple* colours);

// The programs that draw between messages: runs turns through platform::runLoop,
// paced to the display, each taking the waiting messages and then running one
// frame, until the quit message, whose exit code it answers. On the desktop it
// returns and the program closes after it; on the web runLoop never returns,
// so a program there closes in the turn that sees the quit message.
template <typename Frame>
int pollMessages(Frame&& frame) {
    struct Loop {
        Frame& frame;
        int exitCode = 0;
    } loop{frame};
    platform::runLoop(
        [](void* context) {
            auto& self = *static_cast<Loop*>(context);
            if (!graphics::dispatchWaitingMessages(self.exitCode)) return false;
            self.frame();
            return true;
        },
        &loop, true);
    return loop.exitCode;
}

}  // namespace programs
