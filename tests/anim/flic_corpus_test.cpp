// The FLIC files of the reference corpus. Our frames are overlays, so each is
// compared by compositing: frames 0..k drawn over an all-zero picture (non-zero
// pixels replace) must give the reference's accumulated indices of frame k,
// with colour 0 replaced by the file's zero substitute. Refused files fail with
// BadFormat; the fuzzer-made ones load or fail cleanly.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/asa_bytes.h"
#include "graphics/anim/animation_file.h"
#include "graphics/anim/flic_codec.h"
#include "support/corpus_manifest.h"
#include "support/raster_hash.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::AnimCodec;
using graphics::ErrorCode;
using graphics::RasterInfo;
using testing_support::corpusDir;
using testing_support::ManifestRow;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::vector<ManifestRow> flicRows() {
    std::vector<ManifestRow> rows;
    for (ManifestRow& row : testing_support::readManifest()) {
        if (row.family == "FLI" || row.family == "FLC") rows.push_back(std::move(row));
    }
    return rows;
}

// FLIC_FRAMES.tsv: per file, the chunks and the reference hash of each frame.
struct FrameRow {
    std::string chunks;
    std::string indexZsSha256;
};

std::map<std::string, std::vector<FrameRow>> frameRows() {
    std::map<std::string, std::vector<FrameRow>> rows;
    std::ifstream in(corpusDir() + "/FLIC_FRAMES.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) f.push_back(field);
        f.resize(8);
        std::vector<FrameRow>& file = rows[f[0]];
        const size_t frame = std::stoul(f[1]);
        if (file.size() <= frame) file.resize(frame + 1);
        file[frame] = FrameRow{f[2], f[6]};
    }
    return rows;
}

// What comparing one file's frames found.
struct Comparison {
    ErrorCode opened = ErrorCode::Ok;
    ErrorCode failed = ErrorCode::Ok;  // the first frame that did not read
    int frames = 0;
    int matching = 0;
    std::vector<int> differing;  // frame numbers
    int zeroSubstitute = -1;
};

Comparison compareFrames(const std::string& path, const std::vector<FrameRow>& reference) {
    Comparison c;
    std::unique_ptr<AnimCodec> codec(graphics::openAnimation(path.c_str(), true, c.opened));
    if (codec == nullptr) return c;
    std::vector<uint8_t> picture(static_cast<size_t>(codec->maxFrameSize), 0);
    RasterInfo composite(picture.data(), graphics::PixelFormat::Indexed8, 0, codec->width, codec->height);
    for (int k = 0; k < codec->frameCount; ++k) {
        RasterInfo frame;
        c.failed = codec->readFrame(frame, nullptr);
        if (c.failed != ErrorCode::Ok) break;
        for (size_t i = 0; i < picture.size(); ++i) {
            if (frame.pixels[i] != 0) picture[i] = frame.pixels[i];
        }
        RasterInfo::freePixels(frame.pixels);
        ++c.frames;
        if (static_cast<size_t>(k) < reference.size() &&
            testing_support::indexRowsSha256(composite) == reference[static_cast<size_t>(k)].indexZsSha256) {
            ++c.matching;
        } else {
            c.differing.push_back(k);
        }
    }
    c.zeroSubstitute = dynamic_cast<graphics::FlicCodec&>(*codec).zeroSubstitute;
    return c;
}

// The MANIFEST note's zero_substitute=N, or -1.
int notedZeroSubstitute(const std::string& notes) {
    const size_t at = notes.find("zero_substitute=");
    return at == std::string::npos ? -1 : std::stoi(notes.substr(at + 16));
}

// Where the comparison cannot hold: a BLACK chunk after frame 0 clears the
// frame to transparent, which compositing cannot show as black. (A DELTA_FLC
// last-pixel byte 0 cannot hold either: it stays 0, transparent, where the
// reference shows colour 0; no corpus file has one, so no frame is excused.)
bool comparable(const std::vector<FrameRow>& reference, int frame) {
    return !(frame > 0 && reference[static_cast<size_t>(frame)].chunks.find("BLACK") != std::string::npos);
}

class FlicCorpus : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_CORPUS(); }
};

TEST_F(FlicCorpus, AcceptedFilesMatchTheReferenceFrameByFrame) {
    const auto reference = frameRows();
    int accepted = 0;
    for (const ManifestRow& row : flicRows()) {
        if (!startsWith(row.expect, "accept")) continue;
        ++accepted;
        SCOPED_TRACE(row.path);
        const auto frames = reference.find(row.path);
        ASSERT_NE(frames, reference.end());
        const Comparison c = compareFrames(corpusDir() + "/" + row.path, frames->second);
        ASSERT_EQ(c.opened, ErrorCode::Ok);
        EXPECT_EQ(c.failed, ErrorCode::Ok);
        EXPECT_EQ(std::to_string(c.frames), row.flicFrames);
        EXPECT_EQ(c.zeroSubstitute, notedZeroSubstitute(row.notes));
        for (int k : c.differing) EXPECT_FALSE(comparable(frames->second, k)) << "frame " << k << " differs";
        EXPECT_EQ(c.matching + static_cast<int>(c.differing.size()), c.frames);
    }
    EXPECT_GE(accepted, 2);
}

// Files refused only for a header field the checks keep (FLI flags 3, FLC
// depth 0) decode like the reference once that field is repaired: the frame
// decoders are checked on their chunks too.
TEST_F(FlicCorpus, RefusedHeadersRepairedDecodeAsReferenced) {
    const auto reference = frameRows();
    testing_support::TempDir dir;
    int repaired = 0;
    for (const ManifestRow& row : flicRows()) {
        const bool flags3 = row.expect == "reject:flags3";
        const bool depth0 = row.expect == "reject:depth0";
        if (!flags3 && !depth0) continue;
        SCOPED_TRACE(row.path);
        const std::string path = corpusDir() + "/" + row.path;
        EXPECT_EQ(Comparison(compareFrames(path, {})).opened, ErrorCode::BadFormat);
        Bytes bytes = testing_support::readFile(path);
        ASSERT_GE(bytes.size(), 128u);
        if (flags3) bytes[14] = 0;
        if (depth0) bytes[12] = 8;
        const std::string name = row.family == "FLI" ? "repaired.fli" : "repaired.flc";
        const Comparison c = compareFrames(dir.write(name, bytes), reference.at(row.path));
        ASSERT_EQ(c.opened, ErrorCode::Ok);
        EXPECT_EQ(c.failed, ErrorCode::Ok);
        EXPECT_EQ(std::to_string(c.frames), row.flicFrames);
        EXPECT_EQ(c.zeroSubstitute, notedZeroSubstitute(row.notes));
        EXPECT_EQ(c.matching, c.frames) << "first differing frame " << (c.differing.empty() ? -1 : c.differing[0]);
        ++repaired;
    }
    EXPECT_GE(repaired, 2);
}

TEST_F(FlicCorpus, RejectedAndBrokenFilesFailCleanly) {
    for (const ManifestRow& row : flicRows()) {
        SCOPED_TRACE(row.path + " (" + row.expect + ")");
        ErrorCode result = ErrorCode::Ok;
        std::unique_ptr<graphics::ImageList> list(
            graphics::loadAnimation((corpusDir() + "/" + row.path).c_str(), result));
        if (startsWith(row.expect, "reject")) {
            EXPECT_EQ(result, ErrorCode::BadFormat) << graphics::errorMessage(result);
        }
        EXPECT_EQ(list == nullptr, result != ErrorCode::Ok);
    }
}

}  // namespace
}  // namespace palette8_test
