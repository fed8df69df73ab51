// The window plumbing the programs share: their window class, their main
// window and the polling loop of the programs that draw between messages.
// Each program keeps its own texts, exit codes and start-up order.
#pragma once

#include <cstdint>

#include "graphics/core/error_code.h"
#include "graphics/core/palette.h"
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

// Hands on the waiting messages and, whenever none waits, runs one frame,
// until the quit message, whose exit code it answers.
template <typename Frame>
int pollMessages(Frame&& frame) {
    platform::Message message;
    for (;;) {
        if (platform::peekMessage(message)) {
            if (message.id == platform::MessageId::Quit) break;
            platform::translateMessage(message);
            platform::dispatchMessage(message);
            continue;
        }
        frame();
    }
    return static_cast<int>(message.wParam);
}

}  // namespace programs
