/*
 * Loads a backdrop, five animation sheets and a font, then derives the tint and fog tables from
 * the backdrop's palette. The backdrop therefore comes first, and without it or its palette
 * nothing else is tried. Results gather in one flag. The view handed to the game only borrows
 * pointers, so it must not outlive the loaded artwork.
 */
#include "game_artwork.h"

#include <string>

#include "graphics/anim/animation_file.h"
#include "graphics/imagefiles/image_file.h"

namespace skyblaze_test {

const char* artFolder() { return PALETTE8_ART_DIR; }

namespace {

std::unique_ptr<graphics::ImageList> sheet(const char* name, bool& ok) {
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
    std::unique_ptr<graphics::ImageList> list(
        graphics::loadAnimation((std::string(artFolder()) + "/" + name).c_str(), result));
    // Only ever lowers ok, so a failure stays recorded however well the sheets after it load.
    ok = ok && result == graphics::ErrorCode::Ok;
    return list;
}

}  // namespace

LoadedArtwork::LoadedArtwork() {
    const std::string folder = artFolder();
    if (graphics::loadImageFile((folder + "/skyback.pcx").c_str(), backdrop) != graphics::ErrorCode::Ok ||
        backdrop.palette == nullptr) {
        return;
    }
    ok = true;
    spriteSheet = sheet("skysprt.asa", ok);
    gunSheet = sheet("skygun.asa", ok);
    enemySheet = sheet("skycopt.asa", ok);
    largeBlastSheet = sheet("skyexp1.asa", ok);
    smallBlastSheet = sheet("skyexp2.asa", ok);
    graphics::ErrorCode fontResult = graphics::ErrorCode::Ok;
    font = std::make_unique<graphics::BitmapFont>((folder + "/skyfont.pcx").c_str(), 255, 48, fontResult);
    ok = ok && fontResult == graphics::ErrorCode::Ok;
    tintSet.makeTintRange(241, 4, *backdrop.palette);
    fogSet.makeBlendRange(0, 8, *backdrop.palette, graphics::ColourTriple{220, 180, 180}, 0, 179);
}

LoadedArtwork::~LoadedArtwork() {
    graphics::RasterInfo::freePixels(backdrop.pixels);
    delete backdrop.palette;
}

skyblaze::Artwork LoadedArtwork::artwork() const {
    return skyblaze::Artwork{spriteSheet.get(), gunSheet.get(),  enemySheet.get(), largeBlastSheet.get(),
                             smallBlastSheet.get(), font.get(), &tintSet,         &fogSet};
}

}  // namespace skyblaze_test
