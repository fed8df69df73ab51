// The colours of the program's first display window, reached through what the
// display registered, so that the writers need no window code to be linked.
#include "graphics/colour/window_colours.h"

namespace graphics {
namespace {

const WindowColourAccess* windowColourAccess = nullptr;

}  // namespace

void setWindowColourAccess(const WindowColourAccess* access) { windowColourAccess = access; }

int getWindowColours(ColourTriple* triples, int first, int end) {
    if (windowColourAccess == nullptr || windowColourAccess->get == nullptr) return 0;
    return windowColourAccess->get(triples, first, end);
}

void setWindowColours(const ColourTriple* triples, int first, int count) {
    if (windowColourAccess != nullptr && windowColourAccess->set != nullptr) {
        windowColourAccess->set(triples, first, count);
    }
}

}  // namespace graphics
