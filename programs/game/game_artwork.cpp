// Loading skyblaze's artwork files and making its colour sets.
#include "programs/game/game_artwork.h"

#include <new>

#include "graphics/anim/animation_file.h"
#include "graphics/imagefiles/image_file.h"
#include "programs/game/skyblaze.h"

namespace skyblaze {
namespace {

using graphics::ErrorCode;

// The sheets' frame colour around each glyph, and the code of the first glyph ('0').
constexpr uint32_t fontFrameColour = 255;
constexpr int16_t fontFirstChar = 48;
// The glass entries of the palette the tint tables cover.
constexpr int glassFirst = 241;
constexpr int glassCount = 4;
constexpr graphics::ColourTriple fogColour{220, 180, 180};  // blue, green, red
constexpr int fogAlphaFrom = 0;
constexpr int fogAlphaTo = 179;

std::string inFolder(const std::string& folder, const char* name) {
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

// One animation file, with the frames the game reads from it all present: a
// file with fewer frames is as unusable as a damaged one.
ErrorCode loadSheet(const std::string& name, int frames, std::unique_ptr<graphics::ImageList>& out) {
    ErrorCode result = ErrorCode::Ok;
    out.reset(graphics::loadAnimation(name.c_str(), result));
    if (result != ErrorCode::Ok) return result;
    for (int i = 0; i < frames; ++i) {
        const graphics::RasterImage* image = out->imageAt(i);
        if (image == nullptr ||
            (image->format != graphics::PixelFormat::Indexed8 && image->format != graphics::PixelFormat::RunPacked8)) {
            return ErrorCode::BadFormat;
        }
    }
    return ErrorCode::Ok;
}

}  // namespace

GameArtwork::~GameArtwork() { graphics::releasePicture(backdrop); }

ErrorCode GameArtwork::load(const std::string& folder) {
    ErrorCode result = graphics::loadImageFile(inFolder(folder, backdropName).c_str(), backdrop);
    if (result != ErrorCode::Ok) return result;
    if (backdrop.format != graphics::PixelFormat::Indexed8 || backdrop.palette == nullptr) return ErrorCode::BadFormat;
    backdrop.hotX = backdrop.hotY = 0;

    const struct {
        const char* name;
        int frames;
        std::unique_ptr<graphics::ImageList>& list;
    } sheets[] = {
        {spriteSheetName, SpriteFrame::Count, spriteSheet},    {gunSheetName, gunImages, gunSheet},
        {enemySheetName, enemyNearRun.stop, enemySheet},       {largeBlastName, largeBlastRun.stop, largeBlastSheet},
        {smallBlastName, smallBlastRun.stop, smallBlastSheet},
    };
    for (const auto& sheet : sheets) {
        result = loadSheet(inFolder(folder, sheet.name), sheet.frames, sheet.list);
        if (result != ErrorCode::Ok) return result;
    }
    result = ErrorCode::OutOfMemory;
    gameFont.reset(new (std::nothrow) graphics::BitmapFont(inFolder(folder, fontName).c_str(), fontFrameColour,
                                                           fontFirstChar, result));
    if (result != ErrorCode::Ok) return result;

    const graphics::Palette& colours = *backdrop.palette;
    (void)tintSet.makeTintRange(glassFirst, glassCount, colours);
    (void)fogSet.makeBlendRange(0, 8, colours, fogColour, fogAlphaFrom, fogAlphaTo);
    return ErrorCode::Ok;
}

Artwork GameArtwork::view() const {
    return Artwork{spriteSheet.get(),     gunSheet.get(), enemySheet.get(), largeBlastSheet.get(),
                   smallBlastSheet.get(), gameFont.get(), &tintSet,         &fogSet};
}

}  // namespace skyblaze
