// The programs' artwork: every file loads with the library's readers and gives the
// programs what they place, play and cut from it, in the colours the window shows.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "graphics/anim/cell_extractor.h"
#include "graphics/text/bitmap_font.h"
#include "support/temp_dir.h"
#include "tests/artgen/artwork_files.h"
#include "tools/artgen/art_writer.h"

namespace {

using namespace artwork_test;
using graphics::ErrorCode;
using graphics::RasterImage;

// A file's name without its extension, as a test name.
std::string baseName(const char* file) {
    const std::string name = file;
    // GoogleTest allows no dot in a test name, so "skygun.asa" becomes "skygun". A name without a
    // dot is kept whole, since find then gives npos.
    return name.substr(0, name.find('.'));
}

// The entries the programs' own colours occupy, 10 to 245. Index 0, used for blank or transparent
// pixels, and 255, the frame colour of the sheets, fall outside.
bool visible(uint8_t v) { return v >= 10 && v <= 245; }
// Four entries inside the visible range, so a test that wants no glass has to exclude them
// separately.
bool glass(uint8_t v) { return v >= 241 && v <= 244; }

// Counts the pixels for which bad holds, so a failure says how many there were.
template <typename Bad>
int countPixels(const std::vector<uint8_t>& pixels, Bad bad) {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), bad));
}

TEST(Artwork, RunsAgainToTheSameBytes) {
    testing_support::TempDir dir;
    std::string failed;
    ASSERT_EQ(artgen::writeArtwork(dir.path().string(), failed), ErrorCode::Ok) << failed;
    for (const char* name : artFiles) {
        const std::vector<uint8_t> again = testing_support::readFile(dir.file(name));
        // Two empty reads would compare equal below, so an empty file is reported here first.
        EXPECT_FALSE(again.empty()) << name;
        // Compared inside EXPECT_TRUE, so a failure prints the file's name and not its bytes.
        EXPECT_TRUE(again == testing_support::readFile(artPath(name))) << name << " differs between two runs";
    }
}

TEST(Artwork, WritingIntoAMissingFolderNamesTheFile) {
    testing_support::TempDir dir;
    std::string failed;
    EXPECT_NE(artgen::writeArtwork((dir.path() / "missing").string(), failed), ErrorCode::Ok);
    // The name is the first of artFiles, so the writer reports the file where it first failed and
    // not a later one.
    EXPECT_EQ(failed, "tmaps.pcx");
}

TEST(CubesArtwork, SheetHoldsSixFramedTexturesInProgramColours) {
    Picture sheet;
    ASSERT_EQ(loadPicture("tmaps.pcx", sheet), ErrorCode::Ok);
    ASSERT_EQ(sheet.raster.format, graphics::PixelFormat::Indexed8);
    // 255 is the colour of the frames that mark the cells. The cells found are views into the
    // sheet's pixels, so the sheet must outlive them.
    graphics::CellExtractor cells(sheet.raster, 255);
    std::vector<graphics::RasterInfo> textures;
    graphics::RasterInfo cell;
    while (cells.nextCell(cell, 0)) textures.push_back(cell);
    ASSERT_EQ(textures.size(), 6u);
    std::set<std::vector<uint8_t>> distinct;
    for (size_t i = 0; i < textures.size(); ++i) {
        const graphics::RasterInfo& t = textures[i];
        EXPECT_GE(t.width, 32) << "texture " << i;
        EXPECT_GE(t.height, 32) << "texture " << i;
        // Copied row by row, because the rows of a cell lie a sheet pitch apart and not a cell
        // width.
        std::vector<uint8_t> pixels;
        for (int y = 0; y < t.height; ++y)
            pixels.insert(pixels.end(), t.pixels + y * t.pitch, t.pixels + y * t.pitch + t.width);
        EXPECT_EQ(countPixels(pixels, [](uint8_t v) { return !visible(v); }), 0) << "texture " << i;
        // A texture of few colours would be a flat test pattern.
        EXPECT_GT(std::set<uint8_t>(pixels.begin(), pixels.end()).size(), 12u) << "texture " << i;
        // The set keeps equal pixel vectors once, so a size of 6 below means that no two textures
        // are the same.
        distinct.insert(pixels);
    }
    EXPECT_EQ(distinct.size(), 6u);
    // Off the cells the sheet holds only the frames, one pixel wide and unbroken,
    // and blank ground.
    const std::vector<uint8_t> all(sheet.raster.pixels, sheet.raster.pixels + sheet.raster.size);
    EXPECT_EQ(countPixels(all, [](uint8_t v) { return !visible(v) && v != 0 && v != 255; }), 0);
    int framePixels = 0;
    for (const graphics::RasterInfo& t : textures) {
        // Top and bottom rows include the corners, the sides do not: a 32 by 32 cell has 2 * 34 +
        // 2 * 32 = 132 frame pixels.
        framePixels += 2 * (t.width + 2) + 2 * t.height;
        // Every face of a cube is one size.
        EXPECT_EQ(t.width, textures[0].width);
        EXPECT_EQ(t.height, textures[0].height);
    }
    // The textures hold no 255 themselves, as checked above, so the count over the whole sheet
    // must equal the frames' sum. A gap, a shared edge or a stray pixel would change it.
    EXPECT_EQ(countPixels(all, [](uint8_t v) { return v == 255; }), framePixels);
}

TEST(CubesArtwork, BackdropFitsTheWindowInTheSheetsColours) {
    Picture sheet, back;
    ASSERT_EQ(loadPicture("tmaps.pcx", sheet), ErrorCode::Ok);
    ASSERT_EQ(loadPicture("texback.pcx", back), ErrorCode::Ok);
    EXPECT_LE(back.raster.width, 512);
    EXPECT_LE(back.raster.height, 384);
    const std::vector<uint8_t> pixels(back.raster.pixels, back.raster.pixels + back.raster.size);
    EXPECT_EQ(countPixels(pixels, [](uint8_t v) { return !visible(v); }), 0);
    ASSERT_NE(back.raster.palette, nullptr);
    ASSERT_NE(sheet.raster.palette, nullptr);
    // An index must mean the same colour in both files. Entries outside 10 to 245 are left out,
    // since neither picture may use them apart from the sheet's ground and frames.
    for (int i = 10; i <= 245; ++i) {
        EXPECT_EQ(back.raster.palette->colours[i], sheet.raster.palette->colours[i]) << "entry " << i;
    }
}

// Loads the sky backdrop for each test. Its palette is the reference the other game files are
// compared with. A failed ASSERT in SetUp keeps the test body from running, so palette() can rely
// on the pointer being set.
class GameArtwork : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(loadPicture("skyback.pcx", backdrop), ErrorCode::Ok);
        ASSERT_NE(backdrop.raster.palette, nullptr);
    }
    const graphics::Palette& palette() const { return *backdrop.raster.palette; }
    Picture backdrop;
};

TEST_F(GameArtwork, BackdropFillsTheWindowInProgramColours) {
    EXPECT_EQ(backdrop.raster.width, 640);
    EXPECT_EQ(backdrop.raster.height, 480);
    const std::vector<uint8_t> pixels(backdrop.raster.pixels, backdrop.raster.pixels + backdrop.raster.size);
    EXPECT_EQ(countPixels(pixels, [](uint8_t v) { return !visible(v); }), 0);
    // More than 150 of the 236 entries from 10 to 245 must be in use, which a flat or banded
    // picture would not reach.
    EXPECT_GT(std::set<uint8_t>(pixels.begin(), pixels.end()).size(), 150u);
}

struct AnimationCase {
    const char* name;
    int frames;
};

// GameArtwork is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class GameAnimation : public GameArtwork, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(GameAnimation, FramesAreTheGamesCountInItsColours) {
    Animation anim;
    ASSERT_EQ(loadFrames(GetParam().name, anim), ErrorCode::Ok);
    EXPECT_EQ(anim.count(), GetParam().frames);
    ASSERT_NE(anim.colours, nullptr);
    // The backdrop and the animations share the screen, so each index in the programs' range has
    // to stand for one colour in all of them.
    for (int i = 10; i <= 245; ++i) EXPECT_EQ(anim.colours->colours[i], palette().colours[i]) << "entry " << i;
    const bool spriteSheet = std::string(GetParam().name) == "skysprt.asa";
    for (int f = 0; f < anim.count(); ++f) {
        const RasterImage& frame = *anim.frames->imageAt(f);
        // The frame must have its transparency on, so that a 0 from pixelsOf can be read as a
        // pixel that is not drawn.
        EXPECT_NE(frame.transparent, 0) << "frame " << f;
        const std::vector<uint8_t> pixels = pixelsOf(frame);
        EXPECT_GT(countPixels(pixels, [](uint8_t v) { return v != 0; }), 0) << "frame " << f << " is empty";
        // In the sprite sheet, frames 0, 4 and 6 are the crosshair, the score panel and the
        // game-over panel. These may use the glass entries alone; the other frames may use any
        // visible entry but those, so 240 passes there and 242 fails.
        const bool glassFrame = spriteSheet && (f == 0 || f == 4 || f == 6);
        if (glassFrame) {
            EXPECT_EQ(countPixels(pixels, [](uint8_t v) { return v != 0 && !glass(v); }), 0) << "frame " << f;
        } else {
            // Glass entries belong to the panels alone.
            EXPECT_EQ(countPixels(pixels, [](uint8_t v) { return v != 0 && (!visible(v) || glass(v)); }), 0)
                << "frame " << f;
        }
    }
}

// The base name completes each test's name, so a failure shows its file at once. GoogleTest needs
// these names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Files, GameAnimation,
                         ::testing::Values(AnimationCase{"skysprt.asa", 7}, AnimationCase{"skygun.asa", 9},
                                           AnimationCase{"skycopt.asa", 4}, AnimationCase{"skyexp1.asa", 15},
                                           AnimationCase{"skyexp2.asa", 6}),
                         [](const auto& info) { return baseName(info.param.name); });

enum class Spot { Centre, BottomCentre, TopLeft };

struct HotSpotCase {
    const char* name;
    Spot spot;
};

// Looks at the frames' own sizes and hot spots only, so it does without the backdrop that
// GameArtwork loads.
class HotSpots : public ::testing::TestWithParam<HotSpotCase> {};

TEST_P(HotSpots, SitWhereTheGamePlacesTheFrames) {
    Animation anim;
    ASSERT_EQ(loadFrames(GetParam().name, anim), ErrorCode::Ok);
    for (int f = 0; f < anim.count(); ++f) {
        const RasterImage& frame = *anim.frames->imageAt(f);
        int x = 0, y = 0;
        // Halves are rounded down: a width of 33 puts the centre at column 16.
        if (GetParam().spot == Spot::Centre) x = frame.width / 2, y = frame.height / 2;
        // The bottom spot is the last row inside the frame, height - 1, not the row below it.
        if (GetParam().spot == Spot::BottomCentre) x = frame.width / 2, y = frame.height - 1;
        EXPECT_EQ(frame.hotX, x) << "frame " << f;
        EXPECT_EQ(frame.hotY, y) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HotSpots,
                         ::testing::Values(HotSpotCase{"skygun.asa", Spot::BottomCentre},
                                           HotSpotCase{"skycopt.asa", Spot::Centre},
                                           HotSpotCase{"skyexp1.asa", Spot::Centre},
                                           HotSpotCase{"skyexp2.asa", Spot::Centre}),
                         [](const auto& info) { return baseName(info.param.name); });

TEST_F(GameArtwork, SpriteSheetFramesFitWhereTheGamePutsThem) {
    Animation sprites;
    ASSERT_EQ(loadFrames("skysprt.asa", sprites), ErrorCode::Ok);
    ASSERT_EQ(sprites.count(), 7);
    const RasterImage& crosshair = *sprites.frames->imageAt(0);
    EXPECT_EQ(crosshair.hotX, crosshair.width / 2);
    EXPECT_EQ(crosshair.hotY, crosshair.height / 2);
    // Frames 1 to 3 are the bullet. Their hot spots sit in the centre, so a change of frame size
    // does not shift the bullet on the screen.
    for (int f = 1; f <= 3; ++f) {
        const RasterImage& bullet = *sprites.frames->imageAt(f);
        EXPECT_EQ(bullet.hotX, bullet.width / 2) << "bullet frame " << f;
        EXPECT_EQ(bullet.hotY, bullet.height / 2) << "bullet frame " << f;
    }
    // The score panel and the game-over panel are buttons placed by their top-left
    // corners and stay inside the 640 by 480 window.
    const RasterImage& score = *sprites.frames->imageAt(4);
    const RasterImage& over = *sprites.frames->imageAt(6);
    // The score panel's corner is at (388, 388), which leaves it 252 columns and 92 rows. The
    // game-over panel at (280, 240) has 360 and 240.
    EXPECT_LE(388 + score.width, 640);
    EXPECT_LE(388 + score.height, 480);
    EXPECT_LE(280 + over.width, 640);
    EXPECT_LE(240 + over.height, 480);
    // Life icons stand 40 rows apart from (60, 472) upwards.
    const RasterImage& life = *sprites.frames->imageAt(5);
    // Taller icons would overlap the next one, 40 rows higher.
    EXPECT_LE(life.height, 40);
    // The lowest icon has its hot spot on row 472. Its top edge is 472 - hotY, and adding the
    // height must not pass the window's bottom; the line below checks the left edge the same way.
    EXPECT_LE(472 - life.hotY + life.height, 480);
    EXPECT_GE(60 - life.hotX, 0);
}

TEST_F(GameArtwork, FontGivesTenDigitsOnABaselineThatFitTheScorePanel) {
    graphics::ErrorCode error = ErrorCode::Ok;
    // 255 is the frame colour around the glyph cells and 48 is the code of '0', the first
    // character of the sheet.
    graphics::BitmapFont font(artPath("skyfont.pcx").c_str(), 255, 48, error);
    ASSERT_EQ(error, ErrorCode::Ok);
    for (int d = 0; d < 10; ++d) {
        const RasterImage* glyph = font.glyphFor(static_cast<uint8_t>('0' + d));
        ASSERT_NE(glyph, nullptr) << "digit " << d;
        const std::vector<uint8_t> pixels = pixelsOf(*glyph);
        EXPECT_GT(countPixels(pixels, [](uint8_t v) { return v != 0; }), 10) << "digit " << d;
        EXPECT_EQ(countPixels(pixels, [](uint8_t v) { return v != 0 && (!visible(v) || glass(v)); }), 0)
            << "digit " << d;
    }
    // The character after '9' has no glyph, so the sheet holds the ten digits and nothing more.
    EXPECT_EQ(font.glyphFor('0' + 10), nullptr);
    // One width for every digit keeps the score from jittering as it counts.
    for (int d = 1; d < 10; ++d) {
        EXPECT_EQ(font.glyphFor(static_cast<uint8_t>('0' + d))->width, font.glyphFor('0')->width) << "digit " << d;
        EXPECT_EQ(font.glyphFor(static_cast<uint8_t>('0' + d))->height, font.lineHeight) << "digit " << d;
    }
    // The baseline has to fall inside the line, neither on its top row nor below its last one.
    EXPECT_GT(font.baseline, 0);
    EXPECT_LT(font.baseline, font.lineHeight);
    Animation sprites;
    ASSERT_EQ(loadFrames("skysprt.asa", sprites), ErrorCode::Ok);
    const RasterImage& panel = *sprites.frames->imageAt(4);
    int16_t width = 0, height = 0;
    // The digits share one width, so 88888 stands for any five-digit score. The panel must hold it
    // with 8 columns and 4 rows to spare.
    font.measureText("88888", width, height, 32767);
    EXPECT_LE(width + 8, panel.width);
    EXPECT_LE(height + 4, panel.height);
}

// Far enemies are drawn through tables that blend each of their colours towards
// the fog; the palette must hold a close colour for every step of the way.
TEST_F(GameArtwork, FogBlendsOfTheEnemyFindCloseColours) {
    Animation copter;
    ASSERT_EQ(loadFrames("skycopt.asa", copter), ErrorCode::Ok);
    // A set, so each colour counts once in the average however many pixels use it.
    std::set<uint8_t> used;
    for (int f = 0; f < copter.count(); ++f) {
        for (uint8_t v : pixelsOf(*copter.frames->imageAt(f))) {
            if (v != 0) used.insert(v);
        }
    }
    double worst = 0, total = 0;
    int n = 0;
    // Weights out of 256, close to 10, 20 and so on up to 70 percent of fog.
    for (int alpha : {25, 51, 76, 102, 127, 153, 179}) {
        for (uint8_t v : used) {
            const graphics::ColourTriple c = palette().colours[v];
            // Mixes one channel, with 128 added to round to the nearest value. At alpha 127, from
            // 100 to 220 gives (27940 + 12900 + 128) >> 8 = 160.
            auto blend = [alpha](int from, int to) {
                return std::min(255, (to * alpha + from * (256 - alpha) + 128) >> 8);
            };
            // The fog is blue 220, green 180, red 180. ColourTriple takes its values in the order
            // blue, green, red, so swapping them here would test a different fog.
            const graphics::ColourTriple want{static_cast<uint8_t>(blend(c.blue, 220)),
                                              static_cast<uint8_t>(blend(c.green, 180)),
                                              static_cast<uint8_t>(blend(c.red, 180))};
            const graphics::ColourTriple got = palette().colours[palette().nearestColour(want, 0, 255)];
            // The straight-line distance between the wanted and the found colour in RGB, so 0 is
            // an exact match.
            const double d = std::sqrt(std::pow(got.red - want.red, 2) + std::pow(got.green - want.green, 2) +
                                       std::pow(got.blue - want.blue, 2));
            worst = std::max(worst, d);
            total += d;
            ++n;
        }
    }
    // Kept in the test report, so a drift can be seen before the limit is reached. With no enemy
    // pixels n would be 0, and 0.0 / 0 is not a number, which fails the comparison below too.
    RecordProperty("meanDistance", std::to_string(total / n));
    RecordProperty("worstDistance", std::to_string(worst));
    // A palette chosen without the fog's colours in mind averages about 10.
    EXPECT_LT(total / n, 8.5);
}

// The glass tints what lies under it towards its entry's colour at that pixel's
// brightness; over the sky the four entries must stay apart, or the panels vanish.
TEST_F(GameArtwork, GlassEntriesStayDistinctOverTheSky) {
    const graphics::Palette& p = palette();
    // Four heights of the sky, read at column 400. Rows are stepped by the pitch, which need not
    // equal the width.
    for (int row : {60, 200, 300, 400}) {
        const graphics::ColourTriple under = p.colours[backdrop.raster.pixels[row * backdrop.raster.pitch + 400]];
        // The mean of the three channels on a scale that ends at 255: blue 220, green 180 and red
        // 180 give 580 * 256 / 768 = 193.
        const int brightness = (under.blue + under.green + under.red) * 256 / 768;
        std::set<uint8_t> seen;
        for (int e = 241; e <= 244; ++e) {
            const graphics::ColourTriple g = p.colours[e];
            // Scales the entry's own colour by that brightness: 200 under a brightness of 193
            // becomes 200 * 193 >> 8 = 150.
            const graphics::ColourTriple tinted{static_cast<uint8_t>(g.blue * brightness >> 8),
                                                static_cast<uint8_t>(g.green * brightness >> 8),
                                                static_cast<uint8_t>(g.red * brightness >> 8)};
            seen.insert(p.nearestColour(tinted, 0, 255));
        }
        // The set holds the palette entries the tints end on. If two glass entries landed on the
        // same one, its size would drop to 3.
        EXPECT_EQ(seen.size(), 4u) << "row " << row;
    }
}

TEST_F(GameArtwork, GunMuzzleIsWhereBulletsStart) {
    Animation gun;
    ASSERT_EQ(loadFrames("skygun.asa", gun), ErrorCode::Ok);
    ASSERT_EQ(gun.count(), 9);
    // Straight ahead, bullets start 158 rows above the gun's foot.
    const RasterImage& ahead = *gun.frames->imageAt(4);
    const std::vector<uint8_t> pixels = pixelsOf(ahead);
    // The height stands for not found yet. The outer loop stops at the first row with a drawn
    // pixel, because the break leaves only the inner loop.
    int top = ahead.height;
    for (int y = 0; y < ahead.height && top == ahead.height; ++y) {
        for (int x = 0; x < ahead.width; ++x) {
            // pixelsOf returns rows without padding, so the width is the step from row to row
            // here, not the frame's pitch.
            if (pixels[y * ahead.width + x] != 0) {
                top = y;
                break;
            }
        }
    }
    // The hot spot is at the gun's foot, so the difference is the muzzle's height above it, and
    // 146 to 170 rows are accepted. An empty frame would give -1 and fail.
    EXPECT_NEAR(ahead.hotY - top, 158, 12);
}

}  // namespace
