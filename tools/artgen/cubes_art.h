// The pictures of the cubes demo: six cube textures and the backdrop behind the cubes.
#pragma once

#include <vector>

#include "tools/artgen/colour_image.h"

namespace artgen {

constexpr int textureSize = 64;

// Brick, wood, marble, riveted metal, a tiled floor and a dice face, each
// textureSize square.
std::vector<ColourImage> paintCubeTextures();
// 512 by 384, the size of the demo's window.
ColourImage paintCubesBackdrop();

}  // namespace artgen
