// Choosing each program's palette and writing its files.
#include "tools/artgen/art_writer.h"

#include "graphics/anim/animation_file.h"
#include "graphics/imagefiles/image_file.h"
#include "tools/artgen/cell_sheet.h"
#include "tools/artgen/cubes_art.h"
#include "tools/artgen/game_art.h"

namespace artgen {
namespace {

using graphics::ErrorCode;

// Entries the quantiser fills for the game: the four glass entries and the fog
// colour come after them.
constexpr int gameColourCount = glassDark - firstProgramEntry;
constexpr int fogEntry = lastProgramEntry;
// Painted pictures are mapped to entries up to this one, 240, so that none of their pixels lands
// on 241 to 244 and acts as tinting glass.
constexpr int lastGameEntry = glassDark - 1;

// Joins the folder to each file name, saves the file and records the name of one that fails. It
// holds a reference to the caller's string, which must outlive the writer.
class FileWriter {
public:
    FileWriter(const std::string& folder, std::string& failedFile) : folder(folder), failedFile(failedFile) {}

    ErrorCode picture(const char* name, const IndexedPicture& picture, graphics::Palette& palette) {
        const graphics::RasterImage image = picture.view(&palette, false);
        return check(name, graphics::saveImageFile((folder + "/" + name).c_str(), image));
    }

    // Frames packed where that is shorter, with the palette stored in the file.
    ErrorCode animation(const char* name, const std::vector<IndexedPicture>& frames, graphics::Palette& palette,
                        int32_t frameTime) {
        graphics::ImageList list(static_cast<int16_t>(frames.size()));
        for (size_t i = 0; i < frames.size(); ++i) {
            // Frames go in without a palette, because the one they share is handed to
            // saveAnimation below.
            const ErrorCode stored = list.setImage(frames[i].view(nullptr, true), true, static_cast<int>(i));
            if (stored != ErrorCode::Ok) return check(name, stored);
        }
        return check(name, graphics::saveAnimation((folder + "/" + name).c_str(), list, frameTime, palette));
    }

private:
    // Passes the result through so that callers can return it directly. On success failedFile
    // keeps whatever it held; it is not cleared.
    ErrorCode check(const char* name, ErrorCode result) {
        if (result != ErrorCode::Ok) failedFile = name;
        return result;
    }
    std::string folder;
    std::string& failedFile;
};

std::vector<IndexedPicture> mapFrames(const std::vector<ColourFrame>& frames, const graphics::Palette& palette) {
    std::vector<IndexedPicture> out;
    for (const ColourFrame& f : frames) {
        IndexedPicture p = mapNearest(f.image, palette, firstProgramEntry, lastGameEntry);
        p.hotX = f.hotX;
        p.hotY = f.hotY;
        out.push_back(std::move(p));
    }
    return out;
}

IndexedPicture mapFrame(const ColourFrame& frame, const graphics::Palette& palette) {
    return mapFrames({frame}, palette).front();
}

// What the fog tables will ask of the palette: each enemy colour on its way
// towards the fog colour.
void addFogged(PaletteBuilder& builder, const ColourImage& picture, int weight) {
    // The steps are 25, 51, 77, 103, 129 and 155, as the next would be 181: from about 10% to 61%
    // of the way to the fog colour. Each step adds a whole copy of the picture at the given
    // weight. Coverage is left alone, so transparent pixels stay transparent.
    for (int alpha = 25; alpha <= 179; alpha += 26) {
        ColourImage fogged = picture;
        for (int y = 0; y < fogged.height(); ++y) {
            for (int x = 0; x < fogged.width(); ++x) {
                Rgba& p = fogged.at(x, y);
                p.c = mix(p.c, fogColour, alpha / 256.0f);
            }
        }
        builder.add(fogged, weight);
    }
}

// Clouds are soft gradients between near whites, where a sparse palette shows
// as rows of dither dots: they count again.
void addClouds(PaletteBuilder& builder, const ColourImage& backdrop) {
    for (int y = 0; y < horizonRow; ++y) {
        for (int x = 0; x < backdrop.width(); ++x) {
            const Rgb c = backdrop.at(x, y).c;
            // Red tells cloud from sky: (200, 205, 215) passes because 220 exceeds 215, while
            // (160, 190, 230) fails with 180 against 230. Haze in the fog colour, (180, 180, 220),
            // fails too.
            if (c.r > 150 && c.r + 20 > c.b) builder.add(c, 2);
        }
    }
}

// What the tint tables will ask of it: the backdrop seen through each glass colour.
void addTinted(PaletteBuilder& builder, const ColourImage& backdrop) {
    for (const Rgb& glass : glassColours) {
        for (int y = 0; y < backdrop.height(); y += 4) {
            for (int x = 0; x < backdrop.width(); x += 4) {
                const Rgb c = backdrop.at(x, y).c;
                // The components sum to at most 765, so brightness stays just below 1 and the
                // tinted colour does not exceed the glass colour.
                const float brightness = (c.r + c.g + c.b) / 768.0f;
                builder.add(glass * brightness, 1);
            }
        }
    }
}

ErrorCode writeGame(FileWriter& files) {
    const ColourImage backdrop = paintSkyBackdrop();
    const std::vector<ColourFrame> copter = paintHelicopter(), gun = paintGun(), large = paintLargeBlast(),
                                   small = paintSmallBlast(), bullet = paintBullet();
    const ColourFrame lifeIcon = paintLifeIcon();
    int baseline = 0;
    const std::vector<ColourImage> digits = paintDigits(baseline);

    // The game's files share one palette, so every painted picture has to be added before build.
    // The highest weights go to small pictures, whose few pixels would otherwise count for little
    // beside the backdrop. The glass pictures are not added, as their entries are set by hand.
    PaletteBuilder builder;
    builder.add(backdrop);
    addClouds(builder, backdrop);
    addTinted(builder, backdrop);
    for (const ColourFrame& f : copter) builder.add(f.image, 14), addFogged(builder, f.image, 30);
    for (const ColourFrame& f : gun) builder.add(f.image, 2);
    for (const ColourFrame& f : large) builder.add(f.image, 5);
    for (const ColourFrame& f : small) builder.add(f.image, 8);
    for (const ColourFrame& f : bullet) builder.add(f.image, 40);
    builder.add(lifeIcon.image, 30);
    for (const ColourImage& d : digits) builder.add(d, 20);
    graphics::Palette palette = builder.build(firstProgramEntry, gameColourCount);
    // The glass pictures hold the indices 241 to 244 directly, so these colours must sit in
    // exactly those entries, in the order of glassColours.
    for (int i = 0; i < 4; ++i) palette.colours[glassDark + i] = toTriple(glassColours[i]);
    palette.colours[fogEntry] = toTriple(fogColour);
    palette.setColours(palette.colours, 0, 256);

    ErrorCode result =
        files.picture("skyback.pcx", mapDithered(backdrop, palette, firstProgramEntry, lastGameEntry), palette);
    if (result != ErrorCode::Ok) return result;

    std::vector<IndexedPicture> sprites;
    // The order of the pushes fixes the frame numbers: 0 crosshair, 1 to 3 bullet, 4 score panel,
    // 5 life icon, 6 game over panel. The glass pictures go in unmapped because they are palette
    // indices already.
    sprites.push_back(drawCrosshair());
    for (const IndexedPicture& b : mapFrames(bullet, palette)) sprites.push_back(b);
    sprites.push_back(drawScorePanel());
    sprites.push_back(mapFrame(lifeIcon, palette));
    sprites.push_back(drawGameOverPanel());
    if ((result = files.animation("skysprt.asa", sprites, palette, 64)) != ErrorCode::Ok) return result;
    if ((result = files.animation("skygun.asa", mapFrames(gun, palette), palette, 256)) != ErrorCode::Ok) return result;
    if ((result = files.animation("skycopt.asa", mapFrames(copter, palette), palette, 32)) != ErrorCode::Ok) {
        return result;
    }
    if ((result = files.animation("skyexp1.asa", mapFrames(large, palette), palette, 34)) != ErrorCode::Ok) {
        return result;
    }
    if ((result = files.animation("skyexp2.asa", mapFrames(small, palette), palette, 43)) != ErrorCode::Ok) {
        return result;
    }

    std::vector<IndexedPicture> glyphs;
    for (const ColourImage& d : digits) glyphs.push_back(mapNearest(d, palette, firstProgramEntry, lastGameEntry));
    // The digits share one baseline, so the first cell alone carries it; layoutSheet marks it as a
    // gap in that cell's frame.
    glyphs.front().hotY = baseline;
    return files.picture("skyfont.pcx", layoutSheet(glyphs, 10), palette);
}

ErrorCode writeCubes(FileWriter& files) {
    const std::vector<ColourImage> textures = paintCubeTextures();
    const ColourImage backdrop = paintCubesBackdrop();
    PaletteBuilder builder;
    builder.add(backdrop);
    // Six textures of 64 by 64 have 24576 pixels against the backdrop's 196608, so the weight of
    // 12 keeps the backdrop from claiming most of the palette.
    for (const ColourImage& t : textures) builder.add(t, 12);
    graphics::Palette palette = builder.build(firstProgramEntry, lastProgramEntry - firstProgramEntry + 1);

    std::vector<IndexedPicture> cells;
    for (const ColourImage& t : textures) cells.push_back(mapNearest(t, palette, firstProgramEntry, lastProgramEntry));
    const ErrorCode result = files.picture("tmaps.pcx", layoutSheet(cells, 3), palette);
    if (result != ErrorCode::Ok) return result;
    return files.picture("texback.pcx", mapDithered(backdrop, palette, firstProgramEntry, lastProgramEntry), palette);
}

}  // namespace

// The cubes come first: if one of their files fails, the game's artwork is not painted at all.
// Files already written stay in the folder.
ErrorCode writeArtwork(const std::string& folder, std::string& failedFile) {
    FileWriter files(folder, failedFile);
    const ErrorCode result = writeCubes(files);
    if (result != ErrorCode::Ok) return result;
    return writeGame(files);
}

}  // namespace artgen
