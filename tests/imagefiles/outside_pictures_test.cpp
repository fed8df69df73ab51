// GIF, TGA and LBM pictures made by Pillow, ImageMagick and netpbm (in
// tests/data/pictures, with the script that made them) decode as those tools
// decode them: indices where the tool gives them, and R, G, B with
// transparency laid over black; animated GIFs frame by frame.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/anim/animation_file.h"
#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/raster_hash.h"

namespace graphics {
namespace {

const std::string folder = std::string(PALETTE8_TEST_DATA_DIR) + "/pictures/";

// One row of the reference table, kept as text and compared as text. Rows whose format is frames
// use two cells differently: indexSha256 holds the number of frames, and rgbSha256 a
// comma-separated list with one hash for each frame.
struct Reference {
    std::string file, width, height, format, indexSha256, rgbSha256, tool;
};

// The first line holds the column names and is dropped. A file that cannot be opened gives an
// empty list rather than an error, which the row count check in the first test turns into a
// failure.
std::vector<Reference> references() {
    std::ifstream in(folder + "references.tsv");
    std::vector<Reference> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, '\t')) cells.push_back(cell);
        // Splitting yields no cell for an empty last column, so short rows are filled up with
        // empty strings before cells 0 to 6 are read.
        cells.resize(7);
        rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]});
    }
    return rows;
}

const char* formatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::Indexed8: return "Indexed8";
        case PixelFormat::Rgb555: return "Rgb555";
        case PixelFormat::Bgr24: return "Bgr24";
        default: return "other";
    }
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

TEST(OutsidePictures, EveryVariantDecodesAsItsToolDoes) {
    const std::vector<Reference> rows = references();
    ASSERT_GE(rows.size(), 30u) << "references.tsv in " << folder;
    for (const Reference& row : rows) {
        // Animations have their own test below, because their cells do not hold single hashes.
        if (row.format == "frames") continue;
        SCOPED_TRACE(row.file + " against " + row.tool);
        RasterInfo picture;
        const ErrorCode result = loadImageFile((folder + row.file).c_str(), picture);
        ASSERT_EQ(result, ErrorCode::Ok) << errorMessage(result);
        EXPECT_EQ(std::to_string(picture.width) + "x" + std::to_string(picture.height), row.width + "x" + row.height);
        EXPECT_STREQ(formatName(picture.format), row.format.c_str());
        // An empty cell means the tool gave no indices for this file, so only the colours can be
        // compared.
        if (!row.indexSha256.empty()) {
            EXPECT_EQ(testing_support::indexRowsSha256(picture), row.indexSha256);
        }
        EXPECT_EQ(testing_support::rgbRowsSha256(picture), row.rgbSha256);
        RasterInfo::freePixels(picture.pixels);
        delete picture.palette;
    }
}

TEST(OutsidePictures, AnimatedGifsEqualPillowsFramesOneByOne) {
    int animations = 0;
    for (const Reference& row : references()) {
        if (row.format != "frames") continue;
        ++animations;
        SCOPED_TRACE(row.file + " against " + row.tool);
        ErrorCode result = ErrorCode::Ok;
        Palette* colours = nullptr;
        ImageList* frames = loadAnimation((folder + row.file).c_str(), result, colours);
        ASSERT_EQ(result, ErrorCode::Ok) << errorMessage(result);
        const std::vector<std::string> expected = split(row.rgbSha256);
        // The frame count is compared before the loop, which uses the frame number to index the
        // list of hashes.
        ASSERT_EQ(std::to_string(frames->capacity), row.indexSha256);
        for (int i = 0; i < frames->capacity; ++i) {
            // The palette comes back apart from the frames, yet the colour hash needs it to turn
            // indices into R, G, B. Setting it on a copy leaves the descriptor in the list
            // unchanged.
            RasterImage frame = *frames->imageAt(i);
            frame.palette = colours;
            EXPECT_EQ(std::to_string(frame.width) + "x" + std::to_string(frame.height), row.width + "x" + row.height);
            EXPECT_EQ(testing_support::rgbRowsSha256(frame), expected[static_cast<size_t>(i)]) << "frame " << i;
        }
        // The list and the palette are separate objects, and the caller releases both.
        delete frames;
        delete colours;
    }
    // Without this count the test would pass with nothing compared if the frames rows went missing
    // from the table.
    EXPECT_EQ(animations, 4);
}

}  // namespace
}  // namespace graphics
