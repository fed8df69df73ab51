// Until the display window exists there is no window to ask.
#include "graphics/colour/window_colours.h"

namespace graphics {

int getWindowColours(ColourTriple*, int, int) { return 0; }
void setWindowColours(const ColourTriple*, int, int) {}

}  // namespace graphics
