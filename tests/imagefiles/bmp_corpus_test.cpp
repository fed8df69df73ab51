// The bitmap reader against the reference corpus: every bitmap file there either
// decodes to the reference pixels or fails with a clean code and nothing left over.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/corpus_manifest.h"
#include "support/raster_hash.h"

namespace graphics {
namespace {

using testing_support::ManifestRow;

struct Loaded {
    RasterInfo raster;  // before result, which fills it
    ErrorCode result;

    explicit Loaded(const std::string& path) : result(loadImageFile(path.c_str(), raster)) {}
    ~Loaded() {
        if (result != ErrorCode::Ok) return;
        releasePicture(raster);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

bool isBitmapFamily(const ManifestRow& row) { return row.family == "BMP" || row.family == "DIB"; }

std::string fullPath(const std::string& relative) { return testing_support::corpusDir() + "/" + relative; }

// TWINS.tsv: a file's plainer twin holding the same picture.
std::map<std::string, std::string> readTwins() {
    std::map<std::string, std::string> twins;
    std::ifstream in(fullPath("TWINS.tsv"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const size_t next = line.find('\t', tab + 1);
        twins[line.substr(0, tab)] = line.substr(tab + 1, next == std::string::npos ? next : next - tab - 1);
    }
    return twins;
}

// From a note such as "twin g/pal4.bmp: pillow 3077, magick 8128 of 8128 px equal",
// the pixel counts that agree with the twin; -1 where a decoder gave none.
struct TwinCounts {
    int pillow = -1;
    int magick = -1;
    int total = -1;
};

bool twinCounts(const std::string& notes, TwinCounts& counts) {
    static const std::regex pattern(R"(twin [^:]+: pillow (\d+|-), magick (\d+|-) of (\d+) px equal)");
    std::smatch m;
    if (!std::regex_search(notes, m, pattern)) return false;
    auto number = [](const std::string& s) { return s == "-" ? -1 : std::stoi(s); };
    counts = {number(m[1]), number(m[2]), number(m[3])};
    return true;
}

bool isRunLength(const ManifestRow& row) { return row.compression == "RLE4" || row.compression == "RLE8"; }

// Pillow misdecodes run-length deltas; such files are judged against their twin.
bool pillowMissesTwin(const ManifestRow& row, TwinCounts& counts) {
    return isRunLength(row) && twinCounts(row.notes, counts) && counts.pillow >= 0 &&
           counts.pillow < counts.total;
}

ColourTriple colourAt(const RasterInfo& r, int x, int y) {
    const uint8_t* p = r.pixels + y * r.pitch;
    switch (r.format) {
        case PixelFormat::Indexed8: return r.palette->colours[p[x]];
        case PixelFormat::Bgr24: return ColourTriple{p[3 * x], p[3 * x + 1], p[3 * x + 2]};
        default: return fromRgb555(static_cast<uint16_t>(p[2 * x] | (p[2 * x + 1] << 8)));
    }
}

// Pixels equal to the twin's; every other pixel must be one the run-length
// data never reached, which the reader leaves at index 0.
void expectMatchesTwin(const ManifestRow& row, const Loaded& file, const std::string& twinPath,
                       const TwinCounts& counts) {
    const Loaded twin(fullPath(twinPath));
    ASSERT_EQ(twin.result, ErrorCode::Ok) << twinPath;
    ASSERT_EQ(file.raster.width, twin.raster.width);
    ASSERT_EQ(file.raster.height, twin.raster.height);
    int equal = 0;
    int unreachedMismatches = 0;
    for (int y = 0; y < file.raster.height; ++y) {
        for (int x = 0; x < file.raster.width; ++x) {
            if (colourAt(file.raster, x, y) == colourAt(twin.raster, x, y)) {
                ++equal;
            } else if (file.raster.pixels[y * file.raster.pitch + x] == 0) {
                ++unreachedMismatches;
            }
        }
    }
    EXPECT_EQ(equal, counts.magick) << row.path << ": pixels equal to " << twinPath
                                    << " (ImageMagick's count expected)";
    EXPECT_EQ(equal + unreachedMismatches, counts.total)
        << row.path << ": pixels that differ from the twin although the data reached them";
}

void expectReference(const ManifestRow& row, const Loaded& file) {
    const RasterInfo& r = file.raster;
    EXPECT_EQ(std::to_string(r.width), row.width) << row.path;
    EXPECT_EQ(std::to_string(r.height), row.height) << row.path;
    switch (r.format) {
        case PixelFormat::Indexed8:
            ASSERT_NE(r.palette, nullptr) << row.path;
            EXPECT_EQ(testing_support::indexRowsSha256(r), row.indexSha256) << row.path << ": index rows";
            // Where pixels use entries the file does not store, their colours depend on the reader.
            if (row.notes.find("depends on the reader") == std::string::npos) {
                EXPECT_EQ(testing_support::rgbRowsSha256(r), row.rgbSha256) << row.path << ": RGB rows";
            }
            break;
        case PixelFormat::Rgb555:
            EXPECT_EQ(testing_support::rgbRowsSha256(r), row.rgb555Sha256) << row.path << ": 15-bit rows";
            break;
        default:
            EXPECT_EQ(r.palette, nullptr) << row.path;
            EXPECT_EQ(testing_support::rgbRowsSha256(r), row.rgbSha256) << row.path << ": RGB rows";
            break;
    }
}

TEST(BmpCorpus, EveryBitmapFileDecodesToTheReferenceOrFailsCleanly) {
    SKIP_WITHOUT_CORPUS();
    const std::vector<ManifestRow> manifest = testing_support::readManifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest under " << testing_support::corpusDir();
    const std::map<std::string, std::string> twins = readTwins();
    int accepted = 0;
    int rejected = 0;
    for (const ManifestRow& row : manifest) {
        if (!isBitmapFamily(row)) continue;
        SCOPED_TRACE(row.path + " (" + row.expect + ")");
        const Loaded file(fullPath(row.path));
        const bool wanted = row.expect.rfind("accept", 0) == 0;
        if (!wanted) {
            // Bit fields on 16 bits and sizes past 32767 are refused as formats we do not take.
            EXPECT_TRUE(file.result == ErrorCode::BadFormat || file.result == ErrorCode::ReadError)
                << "got " << static_cast<int>(file.result);
            EXPECT_EQ(file.raster.pixels, nullptr);
            EXPECT_EQ(file.raster.palette, nullptr);
            if (row.expect.rfind("open:", 0) == 0) {
                EXPECT_EQ(file.result, ErrorCode::BadFormat);
            }
            ++rejected;
            continue;
        }
        ASSERT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
        ++accepted;
        TwinCounts counts;
        if (pillowMissesTwin(row, counts)) {
            ASSERT_EQ(twins.count(row.path), 1u) << "no twin listed";
            expectMatchesTwin(row, file, twins.at(row.path), counts);
        } else {
            expectReference(row, file);
        }
    }
    EXPECT_EQ(accepted + rejected, 78) << "accepted " << accepted << ", rejected " << rejected;
    std::printf("bitmap corpus: %d accepted, %d rejected\n", accepted, rejected);
}

}  // namespace
}  // namespace graphics
