// palette8 cut and pack: cells out of sheets, ASA files from pictures, and the
// way back through frames.
#include <memory>

#include <gtest/gtest.h>

#include "anim/sheet_fixture.h"
#include "cli/cli_fixture.h"
#include "graphics/anim/animation_file.h"
#include "graphics/core/image_list.h"
#include "graphics/imagefiles/image_file.h"

namespace palette8_test {
namespace {

using testing_support::TempDir;

// A sheet of three cells, 5 x 4, 3 x 6 and 7 x 2, the second with a hot spot
// at (2, 3) marked by gaps in its frame.
IndexedPicture threeCellSheet() {
    // A frame is one pixel thick, so a cell takes two more columns and rows than its content: the
    // three cover columns 0 to 6, 8 to 12 and 14 to 22. They must not touch or overlap.
    Sheet sheet(24, 12, 0);
    sheet.frameCell(0, 0, 5, 4);
    sheet.frameCell(8, 0, 3, 6);
    // The bottom edge of a cell 6 high at row 0 lies in row 7, and column 11 is two past the first
    // content column, 9.
    sheet.at(8 + 1 + 2, 0 + 6 + 1) = 0;  // bottom edge gap: hotX 2
    sheet.at(8 + 3 + 1, 0 + 1 + 3) = 0;  // right edge gap: hotY 3
    sheet.frameCell(14, 1, 7, 2);
    // Only the size and the palette of the pattern are kept; the next line replaces its indices.
    IndexedPicture p = patternPicture(24, 12, 9);
    // The bytes are copied, so the returned picture does not depend on the sheet's buffer, which
    // ends with this function.
    p.indices.assign(sheet.bytes.get(), sheet.bytes.get() + 24 * 12);
    return p;
}

// The cell of the sheet whose frame corner is at (x, y).
IndexedPicture cellOf(const IndexedPicture& sheet, int x, int y, int width, int height) {
    IndexedPicture cell;
    cell.width = width;
    cell.height = height;
    cell.hasPalette = true;
    // The whole palette is copied because the comparison covers all 256 entries, not just those
    // the cell uses.
    std::copy(std::begin(sheet.colours), std::end(sheet.colours), cell.colours);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // The added ones step over the frame. For the cell at (8, 0) in the sheet 24 wide, the
            // first pixel is index 1 * 24 + 8 + 1 = 33.
            cell.indices.push_back(sheet.indices[static_cast<size_t>(y + 1 + j) * sheet.width + x + 1 + i]);
        }
    }
    return cell;
}

// The expected cells are taken straight from the sheet's indices, without the tool's cutter, and
// then serve twice: for the cut files and for the frames that come back out of the animation.
TEST(Palette8CutPack, CellsComeBackUnchangedThroughCutPackAndFrames) {
    TempDir dir;
    const IndexedPicture sheet = threeCellSheet();
    ASSERT_TRUE(savePicture(dir.file("sheet.pcx"), sheet));
    const IndexedPicture cells[] = {cellOf(sheet, 0, 0, 5, 4), cellOf(sheet, 8, 0, 3, 6), cellOf(sheet, 14, 1, 7, 2)};

    const RunResult cut = runPalette8({"cut", dir.file("sheet.pcx"), "-o", dir.file("cells")});
    ASSERT_EQ(cut.code, 0) << cut.err;
    for (int i = 0; i < 3; ++i) {
        // Cells are numbered from 0 with three digits after the sheet's name, in the order in
        // which the sheet has them from left to right.
        EXPECT_EQ(loadIndexed(dir.file("cells/sheet-00" + std::to_string(i) + ".png")), cells[i]) << "cell " << i;
    }
    // A fourth file would mean that something other than the three frames was taken for a cell.
    EXPECT_FALSE(fileExists(dir.file("cells/sheet-003.png")));

    // The first pass sets just a frame time and leaves the packing at its default; the second
    // turns packing off. The option text is also part of the file names, which keeps the passes
    // apart.
    for (const char* packing : {"--frame-ms=100", "--unpacked"}) {
        const std::string asa = dir.file(std::string("anim") + packing + ".asa");
        const RunResult pack = runPalette8({"pack", asa, dir.file("cells/sheet-000.png"),
                                            dir.file("cells/sheet-001.png"), dir.file("cells/sheet-002.png"), packing});
        ASSERT_EQ(pack.code, 0) << pack.err;
        const std::string out = dir.file(std::string("frames") + packing);
        const RunResult frames = runPalette8({"frames", asa, "-o", out});
        ASSERT_EQ(frames.code, 0) << frames.err;
        const std::string stem = std::string("anim") + packing;
        for (int i = 0; i < 3; ++i) {
            // Frames are numbered with four digits, unlike the three of cut. The cells differ in
            // size, so each frame must also keep its own width and height.
            EXPECT_EQ(loadIndexed(out + "/" + stem + "-000" + std::to_string(i) + ".png"), cells[i])
                << packing << " frame " << i;
        }
    }
}

// Owns what the loader hands out, so a test that stops at a failed assertion still frees the
// frames and the palette. Check result before using frames.
struct Loaded {
    std::unique_ptr<graphics::ImageList> frames;
    std::unique_ptr<graphics::Palette> colours;
    graphics::ErrorCode result = graphics::ErrorCode::Ok;
};

Loaded loadAsa(const std::string& name) {
    Loaded l;
    // The loader sets a raw pointer through a reference, which a unique_ptr cannot provide, so
    // ownership is taken over after the call. It stays null if no palette is set.
    graphics::Palette* colours = nullptr;
    l.frames.reset(graphics::loadAnimation(name.c_str(), l.result, colours));
    l.colours.reset(colours);
    return l;
}

TEST(Palette8CutPack, CutStraightIntoAnAsaKeepsHotSpotsAndColours) {
    TempDir dir;
    const IndexedPicture sheet = threeCellSheet();
    ASSERT_TRUE(savePicture(dir.file("sheet.bmp"), sheet));
    // The .asa extension makes cut write one animation instead of a folder of pictures.
    const RunResult r = runPalette8({"cut", dir.file("sheet.bmp"), "-o", dir.file("sprite.asa"), "--transparent"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Loaded asa = loadAsa(dir.file("sprite.asa"));
    ASSERT_EQ(asa.result, graphics::ErrorCode::Ok);
    // Index 2 present and index 3 null together mean exactly three frames. The assertion also
    // protects the uses of frames 0 and 1 below.
    ASSERT_NE(asa.frames->imageAt(2), nullptr);
    EXPECT_EQ(asa.frames->imageAt(3), nullptr);
    EXPECT_EQ(asa.frames->imageAt(0)->hotX, 0);
    // The hot spot comes from the two gaps in the second cell's frame, while the first cell, whose
    // frame is closed, keeps 0.
    EXPECT_EQ(asa.frames->imageAt(1)->hotX, 2);
    EXPECT_EQ(asa.frames->imageAt(1)->hotY, 3);
    EXPECT_EQ(asa.frames->imageAt(1)->width, 3);
    EXPECT_NE(asa.frames->imageAt(1)->transparent, 0);
    ASSERT_NE(asa.colours, nullptr);
    // One entry, compared with the sheet's own, stands for the palette; its number has no special
    // meaning.
    EXPECT_EQ(asa.colours->colours[77], sheet.colours[77]);
}

TEST(Palette8CutPack, PackSetsTheHotSpotAndFailsWholeOnABadPicture) {
    TempDir dir;
    ASSERT_TRUE(savePicture(dir.file("a.png"), patternPicture(6, 5, 1)));
    ASSERT_TRUE(savePicture(dir.file("b.pcx"), patternPicture(6, 5, 2)));
    const RunResult r =
        runPalette8({"pack", dir.file("a.asa"), dir.file("a.png"), dir.file("b.pcx"), "--hotspot", "3,-2"});
    // Different seeds give the two pictures different palettes. That is worth a warning naming the
    // second file, but the run must still succeed.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(dir.file("b.pcx") + ": warning: its colours differ"), std::string::npos) << r.err;
    const Loaded asa = loadAsa(dir.file("a.asa"));
    ASSERT_EQ(asa.result, graphics::ErrorCode::Ok);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(asa.frames->imageAt(i), nullptr);
        // The one --hotspot applies to both frames, and its negative y has to survive the file.
        EXPECT_EQ(asa.frames->imageAt(i)->hotX, 3);
        EXPECT_EQ(asa.frames->imageAt(i)->hotY, -2);
    }

    // One unreadable picture and nothing is written: the old file stays.
    const std::vector<uint8_t> before = testing_support::readFile(dir.file("a.asa"));
    // The first picture is readable and the second does not exist, so a writer that started before
    // reading every input would already have changed a.asa.
    const RunResult bad = runPalette8({"pack", dir.file("a.asa"), dir.file("a.png"), dir.file("gone.pcx")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(
        bad.err.find("palette8: " + dir.file("gone.pcx") + ": Can't open file: no such file, or it cannot be read\n"),
        std::string::npos)
        << bad.err;
    EXPECT_EQ(testing_support::readFile(dir.file("a.asa")), before);

    ASSERT_TRUE(saveTruecolourRamp(dir.file("true.bmp"), 6, 5));
    // Both pictures are 6 x 5, so the pixel format is the only property that can stop them from
    // sharing an animation.
    const RunResult mixed = runPalette8({"pack", dir.file("m.asa"), dir.file("a.png"), dir.file("true.bmp")});
    EXPECT_EQ(mixed.code, 1);
    EXPECT_NE(mixed.err.find(dir.file("true.bmp") + ": its pixel format differs"), std::string::npos) << mixed.err;
    EXPECT_FALSE(fileExists(dir.file("m.asa")));

    // A plain file stands where the path needs a folder, so the output cannot be created although
    // the input is fine.
    dir.write("blocker", {0});
    const RunResult blocked = runPalette8({"pack", dir.file("blocker/x.asa"), dir.file("a.png")});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.err.find("palette8: " + dir.file("blocker/x.asa") +
                               ": Can't open file: cannot create a file beside this name\n"),
              std::string::npos)
        << blocked.err;
}

TEST(Palette8CutPack, ASheetWithoutCellsIsAFailure) {
    TempDir dir;
    ASSERT_TRUE(savePicture(dir.file("plain.pcx"), patternPicture(10, 10, 3)));
    const RunResult r = runPalette8({"cut", dir.file("plain.pcx"), "-o", dir.file("s.asa"), "--frame-colour", "254"});
    EXPECT_EQ(r.code, 1);
    // The colour in the message must be the one given with --frame-colour; the runs below give
    // none and expect 255, the default.
    EXPECT_NE(r.err.find(dir.file("plain.pcx") + ": no cells framed in colour 254"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(dir.file("s.asa")));

    // Into a folder, and after a sheet that has cells: the sheet without any is
    // still named, and an animation from only some of the sheets is not written.
    ASSERT_TRUE(savePicture(dir.file("sheet.pcx"), threeCellSheet()));
    const RunResult folder = runPalette8({"cut", dir.file("plain.pcx"), "-o", dir.file("cells")});
    EXPECT_EQ(folder.code, 1);
    EXPECT_NE(folder.err.find(dir.file("plain.pcx") + ": no cells framed in colour 255"), std::string::npos)
        << folder.err;
    // The sheet with cells comes first, so its cells are already found when the second one fails,
    // and still no animation may appear.
    const RunResult second =
        runPalette8({"cut", dir.file("sheet.pcx"), dir.file("plain.pcx"), "-o", dir.file("s.asa")});
    EXPECT_EQ(second.code, 1);
    EXPECT_NE(second.err.find(dir.file("plain.pcx") + ": no cells framed in colour 255"), std::string::npos)
        << second.err;
    // The good sheet must not be blamed: no message may carry its name followed by a colon.
    EXPECT_EQ(second.err.find("sheet.pcx:"), std::string::npos) << second.err;
    EXPECT_FALSE(fileExists(dir.file("s.asa")));
}

TEST(Palette8CutPack, ASheetThatCannotBeCutWholeIsAFailure) {
    // Every pixel of frame colour: nested cells, each nearly the whole sheet.
    TempDir dir;
    IndexedPicture all;
    all.width = 400;
    all.height = 300;
    // 255 is the default frame colour, so no option is needed for each of the 120000 pixels to
    // count as frame.
    all.indices.assign(400 * 300, 255);
    ASSERT_TRUE(savePicture(dir.file("all.pcx"), all));
    const RunResult r = runPalette8({"cut", dir.file("all.pcx"), "-o", dir.file("s.asa")});
    EXPECT_EQ(r.code, 1);
    // The run has to end with a limit error that names the sheet, instead of writing the cells
    // found up to that point.
    EXPECT_NE(r.err.find(dir.file("all.pcx") + ": Exceeded limit"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(dir.file("s.asa")));
}

}  // namespace
}  // namespace palette8_test
