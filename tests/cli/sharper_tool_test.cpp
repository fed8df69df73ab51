// palette8's sharper edges: 8-bit sources held to --colours, speeds shown as
// stored, the speed pack stores, folders and pictures where they do not
// belong, and the formats a file can be written as.
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "anim/flic_bytes.h"
#include "cli/cli_fixture.h"
#include "programs/cli/cli.h"

namespace palette8_test {
namespace {

using testing_support::TempDir;

// Checks the tool from its command line: each test writes small sources to its own temporary
// folder, runs commands on them and compares exit codes, messages and the files read back.
// manyColours supplies a source that uses all 256 indices, and distinctColours measures how many
// colours a reduced copy still shows. Most tests go through runPalette8; the one on standard input
// and output calls runCli itself, because it has to supply the input stream.
int distinctColours(const IndexedPicture& picture) {
    std::set<uint32_t> colours;
    for (const uint8_t index : picture.indices) {
        // Looks at colours and not at indices, so two indices with the same colour count once and
        // unused palette entries do not count.
        const graphics::ColourTriple c = picture.colours[index];
        // Gives each component its own eight bits, so different colours never share a key: blue 1,
        // green 2, red 3 becomes 1 + 512 + 196608 = 197121.
        colours.insert(static_cast<uint32_t>(c.blue | (c.green << 8) | (c.red << 16)));
    }
    return static_cast<int>(colours.size());
}

// 32 x 8 pixels of 256 different colours, one per index.
IndexedPicture manyColours() {
    IndexedPicture picture;
    picture.width = 32;
    picture.height = 8;
    picture.hasPalette = true;
    for (int i = 0; i < 256; ++i) {
        // The first component is i itself, which alone keeps all entries different. The third
        // wraps: for i = 40 it is 280 & 255 = 24.
        picture.colours[i] = graphics::ColourTriple{uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 255)};
        // The 256 indices fill 32 x 8 exactly, so row y starts with index 32 * y.
        picture.indices.push_back(static_cast<uint8_t>(i));
    }
    return picture;
}

TEST(Palette8Sharper, ColoursHoldsAnEightBitSourceToItAndKeepsOneWithinIt) {
    TempDir dir;
    const IndexedPicture many = manyColours();
    ASSERT_TRUE(savePicture(dir.file("many.pcx"), many));
    // 1 is the lowest value --colours accepts; there the whole picture has to end up in a single
    // colour.
    for (const int n : {16, 2, 1}) {
        const std::string out = dir.file("reduced" + std::to_string(n) + ".png");
        const RunResult r = runPalette8({"convert", dir.file("many.pcx"), "-o", out, "--colours", std::to_string(n)});
        ASSERT_EQ(r.code, 0) << r.err;
        const IndexedPicture reduced = loadIndexed(out);
        // Guards the next check: a picture without pixels has 0 distinct colours and would pass
        // any limit.
        ASSERT_EQ(reduced.width, 32) << n;
        EXPECT_LE(distinctColours(reduced), n) << n;
    }
    // Without --colours an 8-bit source keeps all of its colours and indices.
    ASSERT_EQ(runPalette8({"convert", dir.file("many.pcx"), "-o", dir.file("kept.png")}).code, 0);
    EXPECT_EQ(loadIndexed(dir.file("kept.png")), many);

    // A picture that already has no more colours than asked keeps its indices exactly.
    IndexedPicture few = patternPicture(12, 6, 4);
    // Maps the indices to 40 to 44 (12 becomes 42), at most five colours and so within --colours
    // 5. Starting at 40 makes any renumbering from 0 show up in the comparison.
    for (uint8_t& i : few.indices) i = static_cast<uint8_t>(40 + i % 5);
    ASSERT_TRUE(savePicture(dir.file("few.pcx"), few));
    ASSERT_EQ(runPalette8({"convert", dir.file("few.pcx"), "-o", dir.file("few.png"), "--colours", "5"}).code, 0);
    EXPECT_EQ(loadIndexed(dir.file("few.png")), few);
}

TEST(Palette8Sharper, SpeedsAreShownAsTheFileStoresThem) {
    TempDir dir;
    FlicHeader fli;
    fli.speed = 5;  // 1/70 s
    FlicHeader flc;
    flc.magic = 0xAF12;
    flc.flags = 3;
    flc.speed = 70;  // milliseconds
    const std::string fliName = dir.write("slow.fli", flicFile(fli, {frame({greyColours()})}));
    const std::string flcName = dir.write("seventy.flc", flicFile(flc, {frame({greyColours()})}));
    const RunResult r = runPalette8({"info", fliName, flcName});
    ASSERT_EQ(r.code, 0) << r.err;
    // 5/70 s is 71.43 ms, and 70/5 gives 14 frames per second.
    EXPECT_NE(r.out.find(fliName + ": FLI animation, 4 x 3, 8-bit, 1 frame, 5/70 s per frame (71.4 ms, 14.00 fps)"),
              std::string::npos)
        << r.out;
    // Here the stored number is already in milliseconds, so no fraction is shown; 1000/70 is
    // 14.286, rounded to 14.29.
    EXPECT_NE(r.out.find(flcName + ": FLC animation, 4 x 3, 8-bit, 1 frame, 70 ms per frame (14.29 fps)"),
              std::string::npos)
        << r.out;
    const RunResult json = runPalette8({"info", "--json", flcName});
    // One search string for three fields also pins their order and spacing. 70 units at 1000 per
    // second are 70 ms.
    EXPECT_NE(json.out.find("\"speed\": 70, \"speedUnitsPerSecond\": 1000, \"msPerFrame\": 70"), std::string::npos)
        << json.out;
}

TEST(Palette8Sharper, PackStatesTheSpeedItStores) {
    TempDir dir;
    ASSERT_TRUE(savePicture(dir.file("p.pcx"), patternPicture(6, 4, 1)));
    // 80 ms is 80 * 256 / 1000 = 20.48 units, so the nearest stored speed is 20. That plays at
    // 20/256 s = 78.125 ms, or 12.8 fps.
    const RunResult inexact = runPalette8({"pack", dir.file("a.asa"), dir.file("p.pcx"), "--frame-ms", "80"});
    ASSERT_EQ(inexact.code, 0) << inexact.err;
    EXPECT_EQ(inexact.out, dir.file("a.asa") +
                               ": 80 ms per frame stored as the nearest ASA speed, 20/256 s per frame (78.1 ms, "
                               "12.80 fps)\n");
    // Reads the speed back from the file, so the message of pack is held against what was really
    // stored.
    const RunResult info = runPalette8({"info", dir.file("a.asa")});
    EXPECT_NE(info.out.find("20/256 s per frame (78.1 ms, 12.80 fps)"), std::string::npos) << info.out;
    // 125 ms is 32/256 s exactly: nothing to say.
    const RunResult exact = runPalette8({"pack", dir.file("b.asa"), dir.file("p.pcx"), "--frame-ms", "125"});
    ASSERT_EQ(exact.code, 0) << exact.err;
    EXPECT_EQ(exact.out, "");
}

TEST(Palette8Sharper, FoldersPicturesAndUnwritableNamesSayWhatTheyAre) {
    TempDir dir;
    ASSERT_TRUE(savePicture(dir.file("p.pcx"), patternPicture(4, 4, 2)));
    const std::string folder = dir.file("sub");
    // The folder has to exist, or info would have a missing name to report instead.
    std::filesystem::create_directory(folder);

    const RunResult info = runPalette8({"info", folder});
    EXPECT_EQ(info.code, 1);
    // Compares the whole of standard error, so a second message or a progress bar would fail the
    // test too.
    EXPECT_EQ(info.err, "palette8: " + folder + ": Invalid filename or extension: a folder, not a file\n");

    const RunResult frames = runPalette8({"frames", dir.file("p.pcx"), "-o", dir.file("out")});
    EXPECT_EQ(frames.code, 1);
    EXPECT_EQ(frames.err, "palette8: " + dir.file("p.pcx") + ": not an animation\n");

    // The source is readable, which leaves the output's extension as the reason to fail.
    const RunResult jpg = runPalette8({"convert", dir.file("p.pcx"), "-o", dir.file("p.jpg")});
    EXPECT_EQ(jpg.code, 1);
    EXPECT_EQ(jpg.err, "palette8: " + dir.file("p.jpg") +
                           ": Invalid filename or extension: pictures are written as PCX, BMP, DIB, RLE, PNG, GIF or "
                           "TGA\n");
    // A refused format must not leave an empty or partial output behind.
    EXPECT_FALSE(fileExists(dir.file("p.jpg")));
}

// "-" as the input reads standard input in the --from format; as the output it
// writes standard output in the --to format. Either without its format is a usage error.
TEST(Palette8Sharper, StandardInputAndOutputTakeTheirFormatsFromTheOptions) {
    TempDir dir;
    const IndexedPicture picture = patternPicture(9, 5, 6);
    ASSERT_TRUE(savePicture(dir.file("in.pcx"), picture));
    // Binary mode keeps the PCX bytes as they are on platforms that translate line ends in text
    // mode.
    std::ifstream file(dir.file("in.pcx"), std::ios::binary);
    std::stringstream input;
    input << file.rdbuf();

    std::ostringstream out;
    std::ostringstream err;
    palette8_cli::Console console{out, err, false, std::chrono::milliseconds(0)};
    // The console holds a pointer to the stream, so input has to live until runCli returns.
    console.in = &input;
    ASSERT_EQ(palette8_cli::runCli({"convert", "-", "--from", "pcx", "-o", "-", "--to", "bmp"}, console), 0)
        << err.str();
    const std::string bytes = out.str();
    ASSERT_GT(bytes.size(), 2u);
    // BMP files begin with the letters BM, so --to decided the format although the output has no
    // extension.
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadIndexed opens it.
    std::ofstream(dir.file("out.bmp"), std::ios::binary) << bytes;
    EXPECT_EQ(loadIndexed(dir.file("out.bmp")), picture);

    // In turn: input without --from, a --from format that is not accepted, output without --to,
    // and standard input named twice.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"convert", "-", "-o", dir.file("x.png")},
          std::vector<std::string>{"convert", "-", "--from", "jpg", "-o", dir.file("x.png")},
          std::vector<std::string>{"convert", dir.file("in.pcx"), "-o", "-"},
          std::vector<std::string>{"convert", "-", "-", "--from", "pcx", "-o", dir.file("d")}}) {
        std::ostringstream o;
        std::ostringstream e;
        // Fresh streams for each case keep an earlier message from satisfying a later check. The
        // input is empty because the words alone must decide the result.
        std::istringstream nothing;
        palette8_cli::Console c{o, e, false, std::chrono::milliseconds(0)};
        c.in = &nothing;
        EXPECT_EQ(palette8_cli::runCli(words, c), 2) << words[1] << ' ' << words[2];
        EXPECT_NE(e.str().find("standard"), std::string::npos) << e.str();
    }
}

// The readers report rows: on a terminal the bar is drawn while the one file
// is still being read, naming it, before it counts as done.
TEST(Palette8Sharper, TheBarMovesWithinALongFile) {
    TempDir dir;
    ASSERT_TRUE(savePicture(dir.file("tall.pcx"), patternPicture(8, 400, 3)));
    // The last argument makes the run behave as on a terminal, and 400 rows give the reader
    // progress to report within the file.
    const RunResult r = runPalette8({"convert", dir.file("tall.pcx"), "-o", dir.file("tall.png")}, true);
    ASSERT_EQ(r.code, 0) << r.err;
    // A count of 0/1 shows a bar drawn before the only file was finished.
    const size_t within = r.err.find("] 0/1 ");
    ASSERT_NE(within, std::string::npos) << r.err;
    // The search starts at that bar, so a mention of the name before it does not count.
    EXPECT_NE(r.err.find("tall.pcx", within), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1/1"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace palette8_test
