// For tests only: forgets the first window, the program's window and the
// recommended bitmap format, as in a fresh process. No program calls it.
#pragma once

namespace graphics {

// Tests only: forgets the main and primary window and the viewport hook.
void resetDisplayStateForTests();

}  // namespace graphics
