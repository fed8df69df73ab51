// The game's artwork as the build paints it, loaded for tests of the rules.
#pragma once

#include "programs/game/game_artwork.h"

namespace skyblaze_test {

// The folder the build writes the artwork into.
inline const char* artFolder() { return PALETTE8_ART_DIR; }

struct LoadedArtwork : skyblaze::GameArtwork {
    LoadedArtwork() { ok = load(artFolder()) == graphics::ErrorCode::Ok; }
    skyblaze::Artwork artwork() const { return view(); }
    bool ok = false;
};

}  // namespace skyblaze_test
