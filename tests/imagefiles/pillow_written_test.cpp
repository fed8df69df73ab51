// Files an independent writer makes must load as it reads them back: Pillow
// saves one picture in every bitmap and PCX form it writes, and our pixels
// must equal Pillow's own decode of each file.
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/pillow.h"
#include "support/raster_hash.h"
#include "support/temp_dir.h"

namespace graphics {
namespace {

// Writes each form into the folder given and prints "<sha256 of Pillow's RGB rows> <path>".
constexpr const char* pillowScript =
    "import hashlib, os, sys\n"
    "from PIL import Image\n"
    "folder = sys.argv[1]\n"
    "w, h = 37, 13\n"
    "rgb = Image.new('RGB', (w, h))\n"
    "rgb.putdata([((x * 7 + y * 3) % 256, (x * y) % 256, (255 - x * 5) % 256) for y in range(h) for x in range(w)])\n"
    "rgba = rgb.copy()\n"
    "rgba.putalpha(Image.new('L', (w, h), 200))\n"
    "forms = {\n"
    "    'mono.bmp': rgb.convert('1'), 'grey.bmp': rgb.convert('L'), 'pal.bmp': rgb.convert('P'),\n"
    "    'rgb.bmp': rgb, 'rgba.bmp': rgba,\n"
    "    'mono.pcx': rgb.convert('1'), 'grey.pcx': rgb.convert('L'), 'pal.pcx': rgb.convert('P'), 'rgb.pcx': rgb,\n"
    "}\n"
    "for leaf, im in forms.items():\n"
    "    path = os.path.join(folder, leaf)\n"
    "    im.save(path)\n"
    "    back = Image.open(path).convert('RGB')\n"
    "    print(hashlib.sha256(back.tobytes()).hexdigest(), path)\n";

TEST(PillowWritten, EveryBitmapAndPcxFormPillowWritesLoadsAsPillowReadsIt) {
    const std::string python = testing_support::pythonWithPillow();
    if (python.empty()) GTEST_SKIP() << "no python3 with PIL";
    testing_support::TempDir dir;
    const std::string script =
        dir.write("forms.py", std::vector<uint8_t>(pillowScript, pillowScript + std::strlen(pillowScript)));
    const std::string output = testing_support::runCommand(python + " " + script + " '" + dir.file("") + "' 2>&1");
    ASSERT_FALSE(output.empty()) << "Pillow could not write the files";
    std::istringstream lines(output);
    std::string hash;
    std::string path;
    int checked = 0;
    while (lines >> hash >> path) {
        SCOPED_TRACE(path);
        RasterInfo picture;
        const ErrorCode result = loadImageFile(path.c_str(), picture);
        ASSERT_EQ(result, ErrorCode::Ok) << errorMessage(result);
        EXPECT_EQ(picture.width, 37);
        EXPECT_EQ(testing_support::rgbRowsSha256(picture), hash);
        RasterInfo::freePixels(picture.pixels);
        delete picture.palette;
        ++checked;
    }
    EXPECT_EQ(checked, 9) << "Pillow said:\n" << output;
}

}  // namespace
}  // namespace graphics
