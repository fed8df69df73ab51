// What lumora's window should show for a picture, for the real-window test:
// the picture made showable as the viewer makes it, seen through the identity
// palette (the program's colours in entries 10-245, the display's static
// colours elsewhere). Writes the colours as a PPM and the indices as a PGM.
//
// Usage: lumora_reference PICTURE COLOURS.ppm INDICES.pgm
#include <cstdio>
#include <memory>

#include "graphics/core/palette.h"
#include "graphics/display/identity_palette.h"
#include "graphics/imagefiles/image_file.h"
#include "programs/viewer/viewer.h"

namespace {

bool writeNetpbm(const char* path, const char* magic, int width, int height, const unsigned char* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool ok =
        std::fprintf(file, "%s\n%d %d\n255\n", magic, width, height) > 0 && std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lumora_reference PICTURE COLOURS.ppm INDICES.pgm\n");
        return 2;
    }
    graphics::RasterInfo picture;
    graphics::ErrorCode result = graphics::loadImageFile(argv[1], picture);
    if (result == graphics::ErrorCode::Ok) result = lumora::makeShowable(picture);
    if (result != graphics::ErrorCode::Ok) {
        std::fprintf(stderr, "lumora_reference: %s: %s\n", argv[1], graphics::errorMessage(result));
        return 1;
    }
    const graphics::IdentityPalette palette(picture.palette->colours);
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    const auto colours = std::make_unique<unsigned char[]>(count * 3);
    const auto indices = std::make_unique<unsigned char[]>(count);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const size_t at = static_cast<size_t>(y) * picture.width + x;
            const uint8_t index = picture.pixels[y * picture.pitch + x];
            const platform::PaletteEntry& entry = palette.logPalette.entries[index];
            indices[at] = index;
            colours[at * 3] = entry.red;
            colours[at * 3 + 1] = entry.green;
            colours[at * 3 + 2] = entry.blue;
        }
    }
    const bool written = writeNetpbm(argv[2], "P6", picture.width, picture.height, colours.get(), count * 3) &&
                         writeNetpbm(argv[3], "P5", picture.width, picture.height, indices.get(), count);
    graphics::releasePicture(picture);
    return written ? 0 : 1;
}
