// palette8 frames on a real FLC of the reference corpus: every PNG it writes
// holds the reference's indices of that frame as it plays.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "graphics/imagefiles/image_file.h"
#include "support/corpus_manifest.h"
#include "support/raster_hash.h"

namespace palette8_test {
namespace {

// FLIC_FRAMES.tsv's played-index hashes (colour 0 as the zero substitute) of one file, by frame.
std::vector<std::string> referenceFrames(const std::string& path) {
    std::vector<std::string> hashes;
    std::ifstream in(testing_support::corpusDir() + "/FLIC_FRAMES.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) f.push_back(field);
        if (f.size() < 7 || f[0] != path) continue;
        const size_t frame = std::stoul(f[1]);
        if (hashes.size() <= frame) hashes.resize(frame + 1);
        hashes[frame] = f[6];
    }
    return hashes;
}

TEST(Palette8FramesCorpus, EveryFrameOfARealFlcIsThePictureAsItPlays) {
    SKIP_WITHOUT_CORPUS();
    const std::string path = "pillow/flic/2422.flc";
    const std::vector<std::string> reference = referenceFrames(path);
    ASSERT_GE(reference.size(), 27u) << "FLIC_FRAMES.tsv rows of " << path;
    testing_support::TempDir dir;
    const RunResult r = runPalette8({"frames", testing_support::corpusDir() + "/" + path, "-o", dir.file("out")});
    ASSERT_EQ(r.code, 0) << r.err;
    for (int k = 0; k < 27; ++k) {
        const std::string name =
            dir.file("out/2422-" + std::string(k < 10 ? "000" : "00") + std::to_string(k) + ".png");
        graphics::RasterInfo frame;
        ASSERT_EQ(graphics::loadImageFile(name.c_str(), frame), graphics::ErrorCode::Ok) << name;
        EXPECT_EQ(testing_support::indexRowsSha256(frame), reference[static_cast<size_t>(k)]) << "frame " << k;
        graphics::releasePicture(frame);
    }
    EXPECT_FALSE(fileExists(dir.file("out/2422-0027.png")));
}

}  // namespace
}  // namespace palette8_test
