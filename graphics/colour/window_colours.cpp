// Reading the colours of the program's first display window.
#include "graphics/colour/window_colours.h"

#include "graphics/colour/identity_palette.h"
#include "graphics/display/display_window.h"

namespace graphics {

int getWindowColours(ColourTriple* triples, int first, int end) {
    if (primaryWindow == nullptr || primaryWindow->palette == nullptr) {
        return 0;
    }
    return primaryWindow->palette->getEntries(triples, first, end);
}

}  // namespace graphics
