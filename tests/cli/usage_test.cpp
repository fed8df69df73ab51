// The tool's command line: help, usage errors and their exit codes, the progress bar.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "graphics/version.h"

namespace palette8_test {
namespace {

// Runs the tool with word lists that ask for help or the version, or that are wrong, and checks
// the exit code and which stream the text went to. Requested text belongs on standard output with
// code 0; usage errors belong on standard error with code 2 and leave standard output empty. The
// last test converts real pictures twice, to compare a piped run with one on a terminal.
TEST(Palette8Usage, EveryCommandHasHelpOnStandardOutput) {
    for (const char* command : {"info", "convert", "frames", "cut", "pack"}) {
        const RunResult r = runPalette8({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.out.find(std::string("Usage: palette8 ") + command), std::string::npos) << command << ": " << r.out;
        EXPECT_EQ(r.err, "") << command;
    }
    const RunResult overview = runPalette8({"--help"});
    EXPECT_EQ(overview.code, 0);
    EXPECT_NE(overview.out.find("Commands:"), std::string::npos);
}

TEST(Palette8Usage, VersionIsTheLibrarysOnStandardOutput) {
    for (const char* word : {"--version", "-V"}) {
        const RunResult r = runPalette8({word});
        EXPECT_EQ(r.code, 0) << word;
        // Compares the whole output, so nothing may surround the name, the version and one line
        // end.
        EXPECT_EQ(r.out, std::string("palette8 ") + graphics::versionString + "\n") << word;
        EXPECT_EQ(r.err, "") << word;
    }
}

// One wrong command line and a passage its error must contain. The passage is searched for and
// need not be the whole message.
struct UsageCase {
    std::vector<std::string> words;
    const char* message;  // expected on standard error
};

TEST(Palette8Usage, UsageErrorsExitWithTwoAndSayWhy) {
    // The test creates none of the files named here, so the words themselves have to be refused
    // before a missing file is reported. The --colours rows cover a value below the range,
    // trailing letters after a number, and 240 where --reserve lowers the limit to 236. In the
    // --frame-colour row, -1 must be taken as that option's value and not as another option.
    const UsageCase cases[] = {
        {{}, "Usage: palette8 COMMAND"},
        {{"paint"}, "palette8: unknown command 'paint'"},
        {{"info"}, "palette8 info: no files given"},
        {{"info", "--colour", "a.pcx"}, "palette8 info: unknown option --colour"},
        {{"convert", "a.pcx"}, "palette8 convert: no output given (-o)"},
        {{"convert", "a.pcx", "-o"}, "palette8 convert: option -o needs a value"},
        {{"convert", "a.pcx", "-o", "b.png", "--colours", "0"}, "--colours takes a number from 1 to 256"},
        {{"convert", "a.pcx", "-o", "b.png", "--colours", "12x"}, "--colours takes a number from 1 to 256"},
        {{"convert", "a.pcx", "-o", "b.png", "--reserve", "--colours", "240"}, "at most 236 colours"},
        {{"convert", "a.pcx", "b.pcx", "-o", "c.png"}, "several inputs need a folder for -o"},
        {{"convert", "a.pcx", "-o", "d", "--to", "jpg"}, "--to takes png, pcx, bmp, dib, rle, gif or tga"},
        {{"convert", "a.pcx", "--to", "png", "-o", "r.bmp"}, "--to png disagrees with the output's extension .bmp"},
        {{"convert", "--no-dither=1", "a.pcx", "-o", "d"}, "option --no-dither takes no value"},
        {{"frames", "a.flc"}, "palette8 frames: no output folder given (-o)"},
        {{"cut", "s.pcx", "-o", "d", "--frame-colour", "-1"}, "--frame-colour takes a number"},
        {{"pack", "out.asa"}, "needs OUT.asa and at least one picture"},
        {{"pack", "out.png", "a.pcx"}, "the first name must be an .asa file"},
        {{"pack", "out.asa", "a.pcx", "--hotspot", "3"}, "--hotspot takes X,Y"},
    };
    for (const UsageCase& c : cases) {
        const RunResult r = runPalette8(c.words);
        // Joins the words so that a failure names its row; for the first row, which has no words,
        // it stays empty.
        std::string shown;
        for (const std::string& w : c.words) shown += w + ' ';
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\nstderr: " << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
}

TEST(Palette8Usage, ProgressBarOnlyOnATerminal) {
    testing_support::TempDir dir;
    // Three inputs follow, so the output has to be a folder name.
    std::vector<std::string> words = {"convert", "-o", dir.file("out")};
    for (int i = 0; i < 3; ++i) {
        const std::string name = dir.file("p" + std::to_string(i) + ".pcx");
        ASSERT_TRUE(savePicture(name, patternPicture(9, 5, static_cast<uint32_t>(i))));
        words.push_back(name);
    }
    // Both runs use the same words, so the second one meets the files of the first and must still
    // succeed.
    const RunResult piped = runPalette8(words, false);
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    const RunResult shown = runPalette8(words, true);
    EXPECT_EQ(shown.code, 0) << shown.err;
    // 3/3 is the count once all three inputs are done.
    EXPECT_NE(shown.err.find("3/3"), std::string::npos) << shown.err;
    // The bar is taken off the line again, so the shell prompt starts clean.
    EXPECT_EQ(shown.err.back(), '\r');
}

}  // namespace
}  // namespace palette8_test
