// Uses the installed library with a platform backend linked beside it.
#include <cstdio>

#include "graphics/graphics.h"

int main() {
    graphics::Palette palette;
    graphics::ColourTriple white{255, 255, 255};
    palette.setColours(&white, 7, 1);
    std::printf("palette8 %s: %s, nearest to white: %d\n", graphics::versionString,
                graphics::errorMessage(graphics::ErrorCode::Ok), palette.nearestColour(white, 7, 7));
    return 0;
}
