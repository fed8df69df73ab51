// skyblaze's artwork: the backdrop, the five animation sheets and the font,
// loaded in the game's order, and the two colour sets made from the backdrop's
// colours. Owned for the whole run; the rules see it through Artwork.
#pragma once

#include <memory>
#include <string>

#include "graphics/colour/colour_remap.h"
#include "graphics/core/error_code.h"
#include "graphics/core/image_list.h"
#include "graphics/core/raster_info.h"
#include "graphics/text/bitmap_font.h"
#include "programs/game/game_rules.h"

namespace skyblaze {

class GameArtwork {
public:
    GameArtwork() = default;
    ~GameArtwork();
    GameArtwork(const GameArtwork&) = delete;
    GameArtwork& operator=(const GameArtwork&) = delete;

    // Loads the seven files from folder (empty: the current directory), each
    // only while the ones before it loaded, and answers the first failure. A
    // backdrop without colours, or a sheet short of the frames the game shows,
    // is BadFormat. On success the colour sets are made too; their own
    // failures leave colours unchanged where a table is missing.
    graphics::ErrorCode load(const std::string& folder = std::string());

    Artwork view() const;

    graphics::RasterImage backdrop;  // hot spot (0, 0); its palette gives the game's colours
    std::unique_ptr<graphics::ImageList> spriteSheet, gunSheet, enemySheet, largeBlastSheet, smallBlastSheet;
    std::unique_ptr<graphics::BitmapFont> gameFont;
    graphics::ColorRemapSet tintSet;
    graphics::ColorRemapSet fogSet;
};

}  // namespace skyblaze
