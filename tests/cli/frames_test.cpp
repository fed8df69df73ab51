// palette8 frames: FLIC frames written as they play, ASA frames as stored, the palette, and failures.
#include <gtest/gtest.h>

#include "anim/flic_bytes.h"
#include "cli/cli_fixture.h"

namespace palette8_test {
namespace {

using testing_support::TempDir;

// A 4 x 3 FLI of three frames: a full picture, a change of two pixels, and an
// empty frame. Grey colours make colour i of the palette (i, i, i).
Bytes smallFli() {
    FlicHeader header;
    header.frames = 3;
    const Bytes first = frame({greyColours(), chunk(16, {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33})});
    // Line coding: from line 1, one line, one packet: skip 1, copy 2 bytes.
    Bytes delta;
    put16(delta, 1);
    put16(delta, 1);
    delta.insert(delta.end(), {1, 1, 2, 200, 201});
    const Bytes second = frame({chunk(12, delta)});
    const Bytes third = frame({});
    return flicFile(header, {first, second, third});
}

IndexedPicture expectedFrame(const std::vector<uint8_t>& indices) {
    IndexedPicture p;
    p.width = 4;
    p.height = 3;
    p.indices = indices;
    p.hasPalette = true;
    for (int i = 0; i < 256; ++i)
        p.colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    return p;
}

TEST(Palette8Frames, FlicFramesAreWrittenAsTheyPlay) {
    TempDir dir;
    const std::string fli = dir.write("walk.fli", smallFli());
    const RunResult r = runPalette8({"frames", fli, "-o", dir.file("out")});
    ASSERT_EQ(r.code, 0) << r.err;
    const IndexedPicture shown = expectedFrame({10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33});
    const IndexedPicture changed = expectedFrame({10, 11, 12, 13, 20, 200, 201, 23, 30, 31, 32, 33});
    EXPECT_EQ(loadIndexed(dir.file("out/walk-0000.png")), shown);
    EXPECT_EQ(loadIndexed(dir.file("out/walk-0001.png")), changed);
    // An empty frame shows the picture so far, not nothing.
    EXPECT_EQ(loadIndexed(dir.file("out/walk-0002.png")), changed);
    EXPECT_FALSE(fileExists(dir.file("out/walk-0003.png")));

    std::vector<uint8_t> everyIndex(256);
    for (int i = 0; i < 256; ++i) everyIndex[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    IndexedPicture palette = expectedFrame(everyIndex);
    palette.width = 16;
    palette.height = 16;
    EXPECT_EQ(loadIndexed(dir.file("out/walk-palette.png")), palette);
}

TEST(Palette8Frames, FailuresNameTheAnimation) {
    TempDir dir;
    Bytes cut = smallFli();
    cut.resize(cut.size() - 12);  // the second frame loses its end
    const std::string damaged = dir.write("cut.fli", cut);
    const std::string picture = dir.file("still.pcx");
    ASSERT_TRUE(savePicture(picture, patternPicture(4, 4, 1)));
    const RunResult r = runPalette8({"frames", dir.file("none.flc"), picture, damaged, "-o", dir.file("out")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.err.find("palette8: " + dir.file("none.flc") + ": Can't open file: no such file, or it cannot be read\n"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("palette8: " + picture + ": not an animation\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("palette8: " + damaged + ": "), std::string::npos) << r.err;

    dir.write("blocker", {0});
    const RunResult blocked = runPalette8({"frames", dir.write("ok.fli", smallFli()), "-o", dir.file("blocker")});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.err.find(dir.file("blocker") + ": not a folder"), std::string::npos) << blocked.err;
}

}  // namespace
}  // namespace palette8_test
