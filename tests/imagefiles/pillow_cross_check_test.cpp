// Files the writers make must load in an independent reader: Pillow decodes a
// few written PCX, bitmap, PNG, GIF and TGA files and its pixels must equal ours.
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/noise_picture.h"
#include "support/pillow.h"
#include "support/raster_hash.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

using Bytes = std::vector<uint8_t>;

// Prints "<sha256 of RGB rows> <path>" for each path; 15-bit pictures are
// compared in their top five bits, as our expansion of them gives.
constexpr const char* pillowScript =
    "import hashlib, sys\n"
    "from PIL import Image\n"
    "for path in sys.argv[1:]:\n"
    "    im = Image.open(path)\n"
    "    with open(path, 'rb') as f:\n"
    "        head = f.read(30)\n"
    "    five = (head[:2] == b'BM' and head[28] == 16) or (path.endswith('.tga') and head[16] == 16)\n"
    "    data = im.convert('RGB').tobytes()\n"
    "    if five:\n"
    "        data = bytes(b & 0xF8 for b in data)\n"
    "    print(hashlib.sha256(data).hexdigest(), path)\n";

struct Written {
    std::string path;
    std::string ourHash;
};

// Works in three passes: write every case and hash its raster, run the script once over all the
// files, then match the two sets of hashes by path.
TEST(PillowCrossCheck, PillowReadsWhatWeWrite) {
    const std::string python = testing_support::pythonWithPillow();
    if (python.empty()) GTEST_SKIP() << "no python3 with PIL";

    testing_support::TempDir dir;
    // The fixed seed makes each run write the same pictures, so a mismatch can be repeated.
    // Palette and pixels share this generator, so adding or reordering cases changes the pixels of
    // those after them.
    std::mt19937 random(7);
    Palette palette;
    ColourTriple colours[256];
    testing_support::randomColours(colours, random);
    palette.setColours(colours, 0, 256);

    struct Case {
        const char* leaf;
        PixelFormat format;
        int16_t width;
        int16_t height;
    };
    // Odd widths make the bitmap writer pad its rows: 61 one-byte pixels fill up to 64 bytes, 33
    // three-byte pixels (99) to 100. The script masks 16-bit bitmaps and .tga files to five bits,
    // but wide.png is compared in all eight.
    const Case cases[] = {
        {"indexed.pcx", PixelFormat::Indexed8, 127, 33}, {"true.pcx", PixelFormat::Bgr24, 75, 20},
        {"indexed.bmp", PixelFormat::Indexed8, 61, 17},  {"true.bmp", PixelFormat::Bgr24, 33, 9},
        {"wide.bmp", PixelFormat::Rgb555, 29, 11},       {"plain.rle", PixelFormat::Indexed8, 8, 8},
        {"indexed.png", PixelFormat::Indexed8, 53, 21},  {"true.png", PixelFormat::Bgr24, 41, 13},
        {"wide.png", PixelFormat::Rgb555, 19, 7},        {"indexed.gif", PixelFormat::Indexed8, 311, 97},
        {"small.gif", PixelFormat::Indexed8, 1, 1},      {"indexed.tga", PixelFormat::Indexed8, 45, 19},
        {"wide.tga", PixelFormat::Rgb555, 31, 9},        {"true.tga", PixelFormat::Bgr24, 133, 5},
    };
    std::vector<Written> written;
    std::vector<Bytes> storage;
    for (const Case& c : cases) {
        // The reference holds only until the next emplace_back, which may move the buffers, so the
        // raster is saved and hashed within this pass.
        Bytes& pixels = storage.emplace_back(static_cast<size_t>(bytesPerPixel(c.format) * c.width * c.height));
        for (size_t i = 0; i < pixels.size(); ++i) {
            // About a third of the bytes copy the one before, which gives run-length writers both
            // runs and literals. The i > 0 test keeps the first byte from reading before the
            // buffer.
            pixels[i] = (random() % 3 == 0 && i > 0) ? pixels[i - 1] : static_cast<uint8_t>(random());
        }
        // Pixels are stored low byte first, so odd offsets hold the high byte. Clearing its top
        // bit (0xFF becomes 0x7F) leaves just the 15 colour bits.
        if (c.format == PixelFormat::Rgb555) {
            for (size_t i = 1; i < pixels.size(); i += 2) pixels[i] &= 0x7F;
        }
        RasterInfo raster(pixels.data(), c.format, 0, c.width, c.height);
        if (c.format == PixelFormat::Indexed8) raster.palette = &palette;
        const std::string path = dir.file(c.leaf);
        ASSERT_EQ(saveImageFile(path.c_str(), raster), ErrorCode::Ok) << c.leaf;
        // Hashed from the raster in memory, not from a reloaded file, so a mistake shared by our
        // reader and writer cannot cancel out.
        written.push_back({path, testing_support::rgbRowsSha256(raster)});
    }

    // strlen leaves out the terminating zero, which Python does not accept in source text.
    const std::string script = dir.write("hash.py", Bytes(pillowScript, pillowScript + std::strlen(pillowScript)));
    std::string command = python + " " + script;
    for (const Written& w : written) command += " '" + w.path + "'";
    const std::string output = testing_support::runCommand(command + " 2>&1");
    ASSERT_FALSE(output.empty()) << "Pillow failed on our files";
    std::map<std::string, std::string> pillowHashes;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        const std::string line = output.substr(start, end - start);
        // Splits at the first space: the hex digest has none, so a path with spaces stays whole.
        // Lines without a space are skipped.
        const size_t space = line.find(' ');
        if (space != std::string::npos) pillowHashes[line.substr(space + 1)] = line.substr(0, space);
        start = end == std::string::npos ? output.size() : end + 1;
    }
    for (const Written& w : written) {
        // A path missing from the output gets an empty string from operator[], so it fails here
        // instead of being passed over.
        EXPECT_EQ(pillowHashes[w.path], w.ourHash) << w.path << "\nPillow said:\n" << output;
    }
}

}  // namespace
}  // namespace graphics
