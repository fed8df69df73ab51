// The game's artwork as the build paints it, loaded for tests of the rules.
#pragma once

#include <memory>

#include "graphics/anim/image_list.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/core/raster_info.h"
#include "graphics/text/bitmap_font.h"
#include "programs/game/game_rules.h"

namespace skyblaze_test {

// The folder the build writes the artwork into.
const char* artFolder();

// Every sheet, the font, the backdrop and the two colour sets, in the game's colours.
struct LoadedArtwork {
    LoadedArtwork();
    ~LoadedArtwork();
    LoadedArtwork(const LoadedArtwork&) = delete;
    LoadedArtwork& operator=(const LoadedArtwork&) = delete;

    bool ok = false;
    graphics::RasterImage backdrop;
    std::unique_ptr<graphics::ImageList> spriteSheet, gunSheet, enemySheet, largeBlastSheet, smallBlastSheet;
    std::unique_ptr<graphics::BitmapFont> font;
    graphics::ColorRemapSet tintSet, fogSet;

    skyblaze::Artwork artwork() const;
};

}  // namespace skyblaze_test
