// Every PCX file of the reference corpus: accepted files decode to the reference
// pixels, rejected ones fail with a clean code, open cases only must not misbehave.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/corpus_manifest.h"
#include "support/raster_hash.h"

namespace testing_support {
namespace {

using graphics::ErrorCode;
using graphics::RasterInfo;

// Loads each PCX row of the corpus manifest and compares the outcome with the row's expect text.
// Accepted files are checked by size and by hashes of their pixels, rejected ones by error code,
// and rows with other texts only for a consistent descriptor. Both tests skip when there is no
// corpus.
std::vector<ManifestRow> pcxRows() {
    std::vector<ManifestRow> rows;
    for (ManifestRow& row : readManifest()) {
        if (row.family == "PCX") rows.push_back(std::move(row));
    }
    return rows;
}

// Starting rfind at 0 allows a match only at the very front, so longer texts beginning with
// "accept" count too.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

constexpr const char* pillowMisreadsPlanes = "pillow/pcx/p_4_planes.pcx";

// Without this lower bound, a manifest with few or no PCX rows could go unnoticed.
TEST(PcxCorpus, ManifestListsPcxFiles) {
    SKIP_WITHOUT_CORPUS();
    EXPECT_GE(pcxRows().size(), 10u) << "corpus folder: " << corpusDir();
}

TEST(PcxCorpus, EveryFileDecodesAsReferencedOrFailsCleanly) {
    SKIP_WITHOUT_CORPUS();
    int accepted = 0;
    for (const ManifestRow& row : pcxRows()) {
        SCOPED_TRACE(row.path + " (" + row.expect + ")");
        const std::string path = corpusDir() + "/" + row.path;
        RasterInfo picture;
        const ErrorCode result = graphics::loadImageFile(path.c_str(), picture);
        // What Pillow opens must load, and the files the reader was made for.
        if (startsWith(row.expect, "accept") || startsWith(row.pillow, "ok")) {
            ++accepted;
            ASSERT_EQ(result, ErrorCode::Ok) << graphics::errorMessage(result);
            EXPECT_EQ(std::to_string(picture.width), row.width);
            EXPECT_EQ(std::to_string(picture.height), row.height);
            if (row.path == pillowMisreadsPlanes) {
                // Pillow steps between planes by the width, not the bytes per line: the
                // one pixel has bits 0 and 1 set, index 3, red in the header's table.
                ASSERT_EQ(picture.format, graphics::PixelFormat::Indexed8);
                ASSERT_NE(picture.palette, nullptr);
                EXPECT_EQ(picture.pixels[0], 3);
                EXPECT_EQ(picture.palette->colours[3], (graphics::ColourTriple{0, 0, 255}));
            } else {
                if (!row.indexSha256.empty()) {
                    EXPECT_EQ(indexRowsSha256(picture), row.indexSha256);
                }
                EXPECT_EQ(rgbRowsSha256(picture), row.rgbSha256);
            }
        } else if (startsWith(row.expect, "reject")) {
            EXPECT_TRUE(result == ErrorCode::BadFormat || result == ErrorCode::ReadError)
                << graphics::errorMessage(result);
        }
        if (result == ErrorCode::Ok) {
            releasePicture(picture);
        } else {
            EXPECT_EQ(picture.pixels, nullptr);
            EXPECT_EQ(picture.palette, nullptr);
        }
    }
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace testing_support
