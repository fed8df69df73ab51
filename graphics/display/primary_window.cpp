// The first display window. Kept apart from the window code so that reading
// the window colours (which every picture writer does) links no platform backend.
#include "graphics/display/display_window.h"

namespace graphics {

DisplayWindow* primaryWindow = nullptr;

}  // namespace graphics
