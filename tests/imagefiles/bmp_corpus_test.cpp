// The bitmap reader against the reference corpus: every bitmap file a reference
// decoder opens decodes to its pixels, and the rest fail with a clean code and
// nothing left over.
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/corpus_manifest.h"
#include "support/pillow.h"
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
    return isRunLength(row) && twinCounts(row.notes, counts) && counts.pillow >= 0 && counts.pillow < counts.total;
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

// The reference decode of a file, from the manifest: Pillow's hashes, else
// ImageMagick's RGB given in the notes; empty when neither opens the file.
std::string magickRgb(const ManifestRow& row) {
    static const std::regex pattern(R"(magick rgb_sha256 ([0-9a-f]{64}))");
    std::smatch m;
    return std::regex_search(row.notes, m, pattern) ? std::string(m[1]) : std::string();
}

bool pillowOpens(const ManifestRow& row) { return row.pillow.rfind("ok", 0) == 0; }

// Files whose reference decoder differs from what the reader is made to do, and why.
struct KnownDifference {
    const char* path;
    const char* why;
};
constexpr KnownDifference knownDifferences[] = {
    // Pillow keeps an RGBA picture's alpha apart; ours is laid over black (see PillowOverBlack).
    {"pillow/bmp/rgb32bf-rgba.bmp", "alpha"},
    // ImageMagick's RGB drops alpha, which the reader lays over black.
    {"bmpsuite/q/rgba32.bmp", "alpha"},
    {"bmpsuite/q/rgba32h56.bmp", "alpha"},
    {"bmpsuite/q/rgba16-4444.bmp", "alpha"},
    // ImageMagick widens channels of other than 5, 6 and 8 bits by shifting
    // (3 bits of 0b11 become 0xC0); the reader scales them to full range as Pillow does.
    {"bmpsuite/q/rgb16-231.bmp", "widening"},
    {"bmpsuite/q/rgb32-111110.bmp", "widening"},
};

const KnownDifference* knownDifference(const std::string& path) {
    for (const KnownDifference& d : knownDifferences) {
        if (path == d.path) return &d;
    }
    return nullptr;
}

// Pictures no reference decoder opens that the reader takes: 2-bit palette
// pictures, and the 40-byte header with four masks after it.
bool readWithoutReference(const std::string& path) {
    return path == "bmpsuite/q/pal2.bmp" || path == "bmpsuite/q/rgba32abf.bmp";
}

// Pillow's RGBA with each colour laid over black as the reader does:
// (c * a + 127) / 255, rows top-down.
std::string pillowOverBlack(const std::string& path) {
    const std::string python = testing_support::pythonWithPillow();
    if (python.empty()) return {};
    const std::string script =
        "import hashlib, sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('RGBA')\n"
        "out = bytearray()\n"
        "for r, g, b, a in im.getdata():\n"
        "    out += bytes((c * a + 127) // 255 for c in (r, g, b))\n"
        "print(hashlib.sha256(out).hexdigest())\n";
    std::string printed = testing_support::runCommand(python + " -c \"" + script + "\" '" + path + "'");
    while (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
}

TEST(BmpCorpus, EveryBitmapFileDecodesToTheReferenceOrFailsCleanly) {
    SKIP_WITHOUT_CORPUS();
    const std::vector<ManifestRow> manifest = testing_support::readManifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest under " << testing_support::corpusDir();
    const std::map<std::string, std::string> twins = readTwins();
    int accepted = 0;
    int rejected = 0;
    int matched = 0;
    int good = 0;
    int goodMatched = 0;
    for (const ManifestRow& row : manifest) {
        if (!isBitmapFamily(row)) continue;
        const std::string magick = magickRgb(row);
        // A file a reference decoder opens must load, except where the reader
        // keeps the format's own rule: run-length data past the row, a missing
        // file header, more planes than one, an information header of no known size.
        const bool refusedByRule = row.expect.find("rle-past-pitch") != std::string::npos ||
                                   row.expect.find("header66") != std::string::npos ||
                                   row.expect.find("no-BM-file-header") != std::string::npos ||
                                   row.expect.find("planes") != std::string::npos;
        const bool wanted = ((pillowOpens(row) || !magick.empty()) && !refusedByRule) ||
                            readWithoutReference(row.path) || row.expect.rfind("accept", 0) == 0;
        SCOPED_TRACE(row.path + (wanted ? " (to load)" : " (to refuse)"));
        const Loaded file(fullPath(row.path));
        const bool isGood = row.path.rfind("bmpsuite/g/", 0) == 0;
        good += isGood;
        if (!wanted) {
            EXPECT_TRUE(file.result == ErrorCode::BadFormat || file.result == ErrorCode::ReadError ||
                        file.result == ErrorCode::LimitExceeded)
                << "got " << static_cast<int>(file.result);
            EXPECT_EQ(file.raster.pixels, nullptr);
            EXPECT_EQ(file.raster.palette, nullptr);
            ++rejected;
            continue;
        }
        EXPECT_EQ(file.result, ErrorCode::Ok) << errorMessage(file.result);
        if (file.result != ErrorCode::Ok) continue;
        ++accepted;
        EXPECT_EQ(std::to_string(file.raster.width), row.width);
        EXPECT_EQ(std::to_string(file.raster.height), row.height);
        TwinCounts counts;
        if (const KnownDifference* d = knownDifference(row.path)) {
            if (pillowOpens(row) && !testing_support::pythonWithPillow().empty()) {
                EXPECT_EQ(testing_support::rgbRowsSha256(file.raster), pillowOverBlack(fullPath(row.path)))
                    << "RGB rows against Pillow's RGBA over black";
                matched += !testing::Test::HasFailure();
            }
            std::printf("bitmap corpus: %s loads; its reference differs by %s\n", row.path.c_str(), d->why);
        } else if (readWithoutReference(row.path)) {
            std::printf("bitmap corpus: %s loads; no reference decoder opens it\n", row.path.c_str());
        } else if (pillowMissesTwin(row, counts)) {
            ASSERT_EQ(twins.count(row.path), 1u) << "no twin listed";
            expectMatchesTwin(row, file, twins.at(row.path), counts);
            ++matched;
            goodMatched += isGood;
        } else if (pillowOpens(row)) {
            expectReference(row, file);
            ++matched;
            goodMatched += isGood;
        } else {
            EXPECT_EQ(testing_support::rgbRowsSha256(file.raster), magick) << "RGB rows against ImageMagick's";
            ++matched;
            goodMatched += isGood;
        }
    }
    EXPECT_EQ(accepted + rejected, 78) << "accepted " << accepted << ", rejected " << rejected;
    EXPECT_EQ(good, 23);
    EXPECT_EQ(goodMatched, 23) << "bmpsuite/g pictures equal to their reference";
    std::printf("bitmap corpus: %d loaded (%d equal to a reference), %d refused; bmpsuite/g %d of %d\n", accepted,
                matched, rejected, goodMatched, good);
}

}  // namespace
}  // namespace graphics
