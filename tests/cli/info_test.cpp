// palette8 info in text form; the JSON form is parsed by check_program.py.
#include <gtest/gtest.h>

#include "anim/flic_bytes.h"
#include "cli/cli_fixture.h"
#include "support/bounded_child.h"
#include "support/build_features.h"

namespace palette8_test {
namespace {

using testing_support::TempDir;

// Runs the info command on files written to a temporary folder and looks for expected passages in
// what it prints. Descriptions are sought on standard output and failures on standard error, so
// one run can be checked for both. The last test feeds a huge but nearly empty animation through a
// bounded run, which passes if the headers alone are enough to describe it.
TEST(Palette8Info, DescribesPicturesAndAnimations) {
    TempDir dir;
    IndexedPicture picture = patternPicture(12, 7, 2);
    // Leaves indices 0 to 4 (13 becomes 3), which the expected "5 colours used" relies on.
    for (uint8_t& i : picture.indices) i = static_cast<uint8_t>(i % 5);
    ASSERT_TRUE(savePicture(dir.file("p.pcx"), picture));
    ASSERT_TRUE(saveTruecolourRamp(dir.file("t.bmp"), 4, 2));
    // The same picture twice gives two frames of equal size and hot spot, which info can then list
    // as one range. No speed is given, so the default one is stored.
    ASSERT_EQ(runPalette8({"pack", dir.file("a.asa"), dir.file("p.pcx"), dir.file("p.pcx"), "--hotspot", "1,2"}).code,
              0);

    const RunResult r = runPalette8({"info", dir.file("p.pcx"), dir.file("t.bmp"), dir.file("a.asa")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(dir.file("p.pcx") + ": PCX picture, 12 x 7, Indexed8, 8 bits per pixel stored, "
                                             "compression RLE, palette, 5 colours used\n"),
              std::string::npos)
        << r.out;
    // 4 x 2 is 8 pixels, so 8 colours means that no two pixels of the ramp are alike.
    EXPECT_NE(r.out.find(dir.file("t.bmp") + ": BMP picture, 4 x 2, Bgr24, 24 bits per pixel stored, "
                                             "compression none, no palette, 8 colours used\n"),
              std::string::npos)
        << r.out;
    // 26/256 s is 101.56 ms, shown as 101.6, and 256/26 is 9.846, shown as 9.85 fps.
    EXPECT_NE(r.out.find(dir.file("a.asa") +
                         ": ASA animation, 12 x 7, 8-bit, 2 frames, 26/256 s per frame (101.6 ms, 9.85 fps)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  frames 0-1: 12 x 7 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("hot spot 1,2\n"), std::string::npos) << r.out;
}

TEST(Palette8Info, FailuresGoToStandardErrorAndTheRestIsDescribed) {
    TempDir dir;
    ASSERT_TRUE(savePicture(dir.file("p.png"), patternPicture(3, 3, 1)));
    dir.write("bad.asa", {1, 2, 3, 4});
    // The good picture stands between bad names, so its description proves that a failure does not
    // end the run.
    const RunResult r =
        runPalette8({"info", dir.file("no.pcx"), dir.file("bad.asa"), dir.file("p.png"), dir.file("x.jpg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("palette8: " + dir.file("no.pcx") + ": Can't open file: no such file, or it cannot be read\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("palette8: " + dir.file("bad.asa") + ": "), std::string::npos) << r.err;
    // x.jpg is never created, yet the message is about its extension and not about a missing file.
    EXPECT_NE(r.err.find("palette8: " + dir.file("x.jpg") +
                         ": Invalid filename or extension: neither a picture (PCX, BMP, DIB, RLE, PNG, GIF, TGA, LBM, "
                         "IFF) nor an animation (FLI, FLC, CEL, ASA)\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find(dir.file("p.png") + ": PNG picture, 3 x 3"), std::string::npos) << r.out;
}

TEST(Palette8Info, AnimationsAreDescribedWithoutDecodingTheirPixels) {
    SKIP_WITHOUT_PROCESSES();
    // 32767 bare frames of 16384 x 8192 (524 KB claiming 4 TiB), the first
    // with colours: decoding every frame would take half an hour.
    TempDir dir;
    std::vector<Bytes> frames(32767, frame({}));
    frames[0] = frame({greyColours()});
    // One decoded frame would take 16384 * 8192 = 134217728 bytes, which is all of the 128 << 20
    // passed to runBounded below.
    const std::string name = dir.write("long.flc", flicFile({0xAF12, 32767, 16384, 8192, 8, 3, 20, 0, 0}, frames));
    const testing_support::BoundedOutcome outcome = testing_support::runBounded(int64_t{128} << 20, 10, [&] {
        const RunResult r = runPalette8({"info", name});
        const std::string first =
            name + ": FLC animation, 16384 x 8192, 8-bit, 32767 frames, 20 ms per frame (50.00 fps)";
        // The result leaves the lambda as 0 or 1 and is judged afterwards through outcome.code.
        if (r.code != 0 || r.out.find(first) == std::string::npos || r.out.find(", palette\n") == std::string::npos ||
            r.out.find("  frames 0-32766: 16384 x 8192 Indexed8\n") == std::string::npos) {
            return 1;
        }
        return 0;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

}  // namespace
}  // namespace palette8_test
