// Storing program colours into the first display window. Apart from reading
// them, which the picture writers do, because storing needs the platform layer.
#include "graphics/colour/identity_palette.h"
#include "graphics/colour/window_colours.h"
#include "graphics/display/display_window.h"

namespace graphics {

void setWindowColours(const ColourTriple* triples, int first, int count) {
    if (primaryWindow == nullptr || primaryWindow->palette == nullptr) {
        return;
    }
    primaryWindow->palette->setEntries(triples, first, count);
    primaryWindow->refreshColourTable();
}

}  // namespace graphics
