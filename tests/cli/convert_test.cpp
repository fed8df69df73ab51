// palette8 convert: exact 8-bit round trips between every pair of formats,
// truecolour reduction and its options, and failures that name the file.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "graphics/core/raster_info.h"
#include "graphics/imagefiles/image_file.h"

namespace palette8_test {
namespace {

using testing_support::TempDir;

// Sources are written and results read back with the library itself, so what is tested is that the
// tool passes indices and palette through untouched, not that the files agree with some other
// decoder.
TEST(Palette8Convert, EightBitPicturesKeepIndicesAndColoursInEveryFormatPair) {
    TempDir dir;
    const char* formats[] = {"pcx", "bmp", "png", "rle", "dib", "gif", "tga"};
    // Odd widths take the row padding of BMP and PCX.
    const IndexedPicture original = patternPicture(37, 23, 5);
    // Seven sources times seven targets make 49 conversions, a format to itself included. Both
    // names go into the target's file name so that no run reads the output of another.
    for (const char* from : formats) {
        const std::string source = dir.file(std::string("source.") + from);
        ASSERT_TRUE(savePicture(source, original)) << source;
        for (const char* to : formats) {
            const std::string target = dir.file(std::string("from-") + from + "." + to);
            const RunResult r = runPalette8({"convert", source, "-o", target});
            // A failed run ends the test here with the tool's own message, while a wrong picture
            // below is merely recorded and the remaining pairs still run.
            ASSERT_EQ(r.code, 0) << from << " -> " << to << ": " << r.err;
            EXPECT_EQ(loadIndexed(target), original) << from << " -> " << to;
        }
    }
}

TEST(Palette8Convert, ManyInputsIntoAFolderUnderTheirOwnNames) {
    TempDir dir;
    // 8 x 3 and 3 x 8 hold the same number of pixels, so swapped dimensions show up in the
    // comparison even if the pixel count is right.
    const IndexedPicture a = patternPicture(8, 3, 1);
    const IndexedPicture b = patternPicture(3, 8, 2);
    ASSERT_TRUE(savePicture(dir.file("a.pcx"), a));
    ASSERT_TRUE(savePicture(dir.file("b.bmp"), b));
    // Neither "made" nor "here" exists yet, so the command has to create both levels.
    const std::string out = dir.file("made/here");
    // The format is given in capitals, yet the outputs are expected with a small extension. b.bmp
    // must lose its old extension and become b.pcx, not b.bmp.pcx.
    const RunResult r = runPalette8({"convert", dir.file("a.pcx"), dir.file("b.bmp"), "-o", out, "--to", "PCX"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(loadIndexed(out + "/a.pcx"), a);
    EXPECT_EQ(loadIndexed(out + "/b.pcx"), b);
}

// The distinct indices of a picture.
std::set<int> indicesUsed(const IndexedPicture& p) { return std::set<int>(p.indices.begin(), p.indices.end()); }

// One ramp goes through three runs: with defaults, with a cap on the colours, and with reserved
// entries. The checks count palette indices in use, not distinct colours.
TEST(Palette8Convert, TruecolourIsReducedToTheColoursAskedFor) {
    TempDir dir;
    const std::string ramp = dir.file("ramp.bmp");
    ASSERT_TRUE(saveTruecolourRamp(ramp, 64, 48));

    const RunResult all = runPalette8({"convert", ramp, "-o", dir.file("all.png")});
    ASSERT_EQ(all.code, 0) << all.err;
    const IndexedPicture full = loadIndexed(dir.file("all.png"));
    // A failed load gives width 0, so this stops the test before an empty picture is judged.
    ASSERT_EQ(full.width, 64);
    // With no cap given, the reduction should use most of the 256 entries; a palette that
    // collapsed to 200 or fewer fails.
    EXPECT_GT(indicesUsed(full).size(), 200u);

    const RunResult few = runPalette8({"convert", ramp, "-o", dir.file("few.pcx"), "--colours", "16"});
    ASSERT_EQ(few.code, 0) << few.err;
    const std::set<int> used = indicesUsed(loadIndexed(dir.file("few.pcx")));
    // The upper bound checks the cap, the lower one that the 16 entries are really put to use: 9
    // to 16 distinct indices pass.
    EXPECT_LE(used.size(), 16u);
    EXPECT_GT(used.size(), 8u);

    const RunResult reserved = runPalette8({"convert", ramp, "-o", dir.file("reserved.bmp"), "--reserve"});
    ASSERT_EQ(reserved.code, 0) << reserved.err;
    const std::set<int> free = indicesUsed(loadIndexed(dir.file("reserved.bmp")));
    // Reading the first or last element of an empty set is undefined, so this has to come before
    // the two range checks.
    ASSERT_FALSE(free.empty());
    // The set is ordered, so its first and last elements are the extremes. With --reserve the
    // pixels must stay within 10 to 245, which leaves ten entries untouched at either end of the
    // palette.
    EXPECT_GE(*free.begin(), 10);
    EXPECT_LE(*free.rbegin(), 245);
}

// The expected index is worked out again for each pixel from the reloaded ramp and the palette
// found in the output. Dithering spreads errors to neighbours and would break this match, so it
// has to be off.
TEST(Palette8Convert, WithoutDitherEveryPixelTakesItsNearestColour) {
    TempDir dir;
    const std::string ramp = dir.file("ramp.png");
    ASSERT_TRUE(saveTruecolourRamp(ramp, 40, 30));
    const RunResult r = runPalette8({"convert", ramp, "-o", dir.file("flat.png"), "--colours", "6", "--no-dither"});
    ASSERT_EQ(r.code, 0) << r.err;

    graphics::RasterInfo source;
    ASSERT_EQ(graphics::loadImageFile(ramp.c_str(), source), graphics::ErrorCode::Ok);
    const IndexedPicture flat = loadIndexed(dir.file("flat.png"));
    // Guards the fixed 40 x 30 loops below, which index into flat, and the last element of the set
    // at the end.
    ASSERT_EQ(flat.width, 40);
    graphics::Palette palette;
    palette.setColours(flat.colours, 0, 256);
    const std::set<int> used = indicesUsed(flat);
    // Mismatches are counted so that a broken run reports one number rather than up to 1200
    // failures.
    int wrong = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint8_t* p = source.pixels + y * source.pitch + x * 3;
            const uint8_t index = flat.indices[static_cast<size_t>(y) * 40 + x];
            // The three bytes go into the triple in the order in which the pixel stores them, with
            // no swap.
            const graphics::ColourTriple c{p[0], p[1], p[2]};
            // Nearest among the entries the quantiser filled (0..5 here).
            if (palette.nearestColour(c, 0, 5) != index) ++wrong;
        }
    }
    graphics::RasterInfo::freePixels(source.pixels);
    EXPECT_EQ(wrong, 0);
    // Six colours fill entries 0 to 5, so a higher index would point at an entry the reduction did
    // not fill.
    EXPECT_LE(*used.rbegin(), 5);
}

TEST(Palette8Convert, FailuresNameTheFileAndTheReasonAndTheRestGoOn) {
    TempDir dir;
    const IndexedPicture good = patternPicture(5, 5, 3);
    ASSERT_TRUE(savePicture(dir.file("good.pcx"), good));
    // Six bytes, far short of the 128 of a PCX header, so the load fails on length, and the
    // message has to state both numbers.
    dir.write("broken.pcx", {0x0A, 5, 1, 8, 0, 0});
    dir.write("notes.txt", {'h', 'i'});
    const std::string out = dir.file("out");
    // The good picture comes last, so its output proves that the run went on after three failures
    // of different kinds.
    const RunResult r = runPalette8({"convert", dir.file("missing.bmp"), dir.file("broken.pcx"), dir.file("notes.txt"),
                                     dir.file("good.pcx"), "-o", out});
    // One failed input is enough for exit code 1, even though another was converted.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.err.find("palette8: " + dir.file("missing.bmp") + ": Can't open file: no such file, or it cannot be read\n"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("palette8: " + dir.file("broken.pcx") +
                         ": Read error: PCX header needs 128 bytes, the file has 6\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("palette8: " + dir.file("notes.txt") +
                         ": Invalid filename or extension: not a picture: PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM and "
                         "IFF are read\n"),
              std::string::npos)
        << r.err;
    // Without --to, pictures going into a folder are expected as PNG.
    EXPECT_EQ(loadIndexed(out + "/good.png"), good);
    // The failed input must not leave an output behind, not even an empty one.
    EXPECT_FALSE(fileExists(out + "/broken.png"));
}

TEST(Palette8Convert, AnOutputThatCannotBeWrittenFailsAndKeepsTheOldFile) {
    TempDir dir;
    const IndexedPicture picture = patternPicture(6, 4, 4);
    ASSERT_TRUE(savePicture(dir.file("in.pcx"), picture));
    dir.write("plain-file", {1, 2, 3});

    // A folder that cannot be made: its parent is a file.
    const RunResult folder = runPalette8({"convert", dir.file("in.pcx"), "-o", dir.file("plain-file/sub")});
    EXPECT_EQ(folder.code, 1);
    EXPECT_NE(folder.err.find("palette8: " + dir.file("plain-file/sub") + ": cannot make the folder"),
              std::string::npos)
        << folder.err;

    const RunResult file = runPalette8({"convert", dir.file("in.pcx"), "-o", dir.file("plain-file/out.png")});
    EXPECT_EQ(file.code, 1);
    EXPECT_NE(file.err.find("palette8: " + dir.file("plain-file/out.png") + ": Can't open file"), std::string::npos)
        << file.err;

    // The input is readable and the folder writable, so the unsupported output extension is the
    // sole cause of failure.
    const RunResult unknown = runPalette8({"convert", dir.file("in.pcx"), "-o", dir.file("out.jpg")});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find(dir.file("out.jpg") + ": Invalid filename or extension"), std::string::npos)
        << unknown.err;

    // A failed conversion leaves what the output held before.
    const std::vector<uint8_t> before = {9, 9, 9};
    // These bytes are no picture; they only need to be recognised again. Comparing them afterwards
    // shows that the output was neither emptied nor removed before the input had been read.
    dir.write("kept.png", before);
    const RunResult failed = runPalette8({"convert", dir.file("missing.pcx"), "-o", dir.file("kept.png")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(testing_support::readFile(dir.file("kept.png")), before);
}

TEST(Palette8Convert, TwoInputsOfOneNameDoNotOverwriteEachOther) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("x"));
    std::filesystem::create_directories(dir.file("y"));
    const IndexedPicture first = patternPicture(4, 4, 7);
    ASSERT_TRUE(savePicture(dir.file("x/same.pcx"), first));
    ASSERT_TRUE(savePicture(dir.file("y/same.bmp"), patternPicture(4, 4, 8)));
    // Both inputs lead to o/same.png, since folder and extension are dropped from the name. The
    // first one keeps it, and the second is refused under its own input name.
    const RunResult r = runPalette8({"convert", dir.file("x/same.pcx"), dir.file("y/same.bmp"), "-o", dir.file("o")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(dir.file("y/same.bmp") + ": would overwrite"), std::string::npos) << r.err;
    EXPECT_EQ(loadIndexed(dir.file("o/same.png")), first);
}

}  // namespace
}  // namespace palette8_test

namespace palette8_test {
namespace {

// A 15-bit bitmap of white, mid grey (16 of 31) and black, as the library writes it.
bool saveFifteenBit(const std::string& name) {
    // Each channel takes five bits: 0x4210 is 16 * 1024 + 16 * 32 + 16, the value 16 in all three.
    const uint16_t words[3] = {0x7FFF, 0x4210, 0};
    graphics::RasterInfo raster(nullptr, graphics::PixelFormat::Rgb555, 0, 3, 1);
    if (raster.pixels == nullptr) return false;
    for (int x = 0; x < 3; ++x) {
        // The low byte is stored first whatever the host's byte order, so 0x4210 becomes 0x10,
        // 0x42. With a single row the pitch is not needed.
        raster.pixels[2 * x] = static_cast<uint8_t>(words[x]);
        raster.pixels[2 * x + 1] = static_cast<uint8_t>(words[x] >> 8);
    }
    const bool saved = graphics::saveImageFile(name.c_str(), raster) == graphics::ErrorCode::Ok;
    graphics::RasterInfo::freePixels(raster.pixels);
    return saved;
}

TEST(Palette8Convert, FifteenBitChannelsWidenToFullScale) {
    TempDir dir;
    const std::string source = dir.file("grey.bmp");
    ASSERT_TRUE(saveFifteenBit(source));
    // 31 becomes 255 and 16 becomes 132 (0b10000 repeated: 10000100), reduced or kept as 24 bits.
    const graphics::ColourTriple expected[3] = {{255, 255, 255}, {132, 132, 132}, {0, 0, 0}};
    for (const char* option : {"", "--truecolour"}) {
        SCOPED_TRACE(*option != '\0' ? option : "reduced");
        const std::string target = dir.file(std::string("grey") + option + ".png");
        std::vector<std::string> words = {"convert", source, "-o", target};
        if (*option != '\0') words.emplace_back(option);
        const RunResult r = runPalette8(words);
        ASSERT_EQ(r.code, 0) << r.err;
        graphics::RasterInfo loaded;
        ASSERT_EQ(graphics::loadImageFile(target.c_str(), loaded), graphics::ErrorCode::Ok);
        for (int x = 0; x < 3; ++x) {
            graphics::ColourTriple got{};
            // The reduced file is read through its palette, the truecolour one straight from its
            // three bytes per pixel. The expected colours are greys, so channel order has no
            // influence and the widening alone is tested.
            if (loaded.format == graphics::PixelFormat::Indexed8) {
                got = loaded.palette->colours[loaded.pixels[x]];
            } else {
                got = graphics::ColourTriple{loaded.pixels[3 * x], loaded.pixels[3 * x + 1], loaded.pixels[3 * x + 2]};
            }
            EXPECT_EQ(got, expected[x]) << "pixel " << x << ": got " << int{got.red};
        }
        graphics::RasterInfo::freePixels(loaded.pixels);
        // The palette is owned here as well as the pixels; for a picture without one this deletes
        // null, which does nothing.
        delete loaded.palette;
    }
    // Kept 15 bits where the output holds them.
    const RunResult kept = runPalette8({"convert", source, "-o", dir.file("kept.bmp"), "--truecolour"});
    ASSERT_EQ(kept.code, 0) << kept.err;
    graphics::RasterInfo again;
    ASSERT_EQ(graphics::loadImageFile(dir.file("kept.bmp").c_str(), again), graphics::ErrorCode::Ok);
    EXPECT_EQ(again.format, graphics::PixelFormat::Rgb555);
    graphics::RasterInfo::freePixels(again.pixels);
}

}  // namespace
}  // namespace palette8_test
