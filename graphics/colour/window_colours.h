// The colours of the program's first display window, for code that has no
// palette of its own (the picture writers). The display registers where they
// are kept; with no window registered there are none.
#pragma once

#include "graphics/core/palette.h"

namespace graphics {

// Writes the colours of entries first..end-1 of the first window's identity
// palette and returns end; with no window, writes nothing and returns 0.
int getWindowColours(ColourTriple* triples, int first, int end);

// Stores program colours into the first window's palette (entries 10..245 only)
// and refreshes its bitmap's colour table; with no window, does nothing.
void setWindowColours(const ColourTriple* triples, int first, int count);

// How the display answers the two calls above for its first window.
struct WindowColourAccess {
    int (*get)(ColourTriple* triples, int first, int end) = nullptr;
    void (*set)(const ColourTriple* triples, int first, int count) = nullptr;
};
// Installed by the display when its first window is made; null takes it away.
void setWindowColourAccess(const WindowColourAccess* access);

}  // namespace graphics
