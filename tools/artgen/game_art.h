// The pictures of the game, painted in full colour. Sizes, hot spots and frame
// orders are the ones the game places and plays them by.
#pragma once

#include <vector>

#include "tools/artgen/colour_image.h"
#include "tools/artgen/indexed_art.h"

namespace artgen {

// The game's fog colour: far enemies blend towards it, and the sky's haze at
// the horizon is this colour so that they fade into it.
constexpr Rgb fogColour = rgb(180, 180, 220);
constexpr int horizonRow = 242;

// A full-colour sprite frame and its hot spot.
struct ColourFrame {
    ColourImage image;
    int hotX = 0, hotY = 0;
};

ColourImage paintSkyBackdrop();              // 640 by 480
std::vector<ColourFrame> paintHelicopter();  // 0-1 far, 2-3 near; hot spot at the centre
std::vector<ColourFrame> paintGun();         // 9 aims, far left to far right; hot spot bottom centre
std::vector<ColourFrame> paintLargeBlast();  // 15 frames, about 64 pixels
std::vector<ColourFrame> paintSmallBlast();  // 6 frames, about 32 pixels
std::vector<ColourFrame> paintBullet();      // 3 frames
ColourFrame paintLifeIcon();
// The digits 0-9, bright with a dark rim, and the row of their common baseline.
std::vector<ColourImage> paintDigits(int& baseline);

// The glass pictures are drawn straight in the four tint entries.
constexpr int glassDark = 241, glassMid = 242, glassLight = 243, glassEdge = 244;
// Their colours: the screen under a glass pixel takes that colour at its own brightness.
constexpr Rgb glassColours[4] = {rgb(34, 56, 112), rgb(112, 152, 214), rgb(255, 214, 128), rgb(236, 244, 255)};
IndexedPicture drawCrosshair();      // hot spot at the centre
IndexedPicture drawScorePanel();     // placed by its top-left corner
IndexedPicture drawGameOverPanel();  // placed by its top-left corner

}  // namespace artgen
