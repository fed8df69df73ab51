// Inline PCX fixtures for the reader tests.
#include "imagefiles/pcx_fixture.h"

#include "graphics/core/palette.h"
#include "graphics/imagefiles/image_file.h"
#include "support/temp_dir.h"

namespace testing_support {
namespace {

// Stores the low byte first, as PCX does: 300 becomes 0x2C, 0x01. The vector must already reach
// offset + 1.
void put16(std::vector<uint8_t>& bytes, size_t offset, int value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

std::vector<uint8_t> pcxHeader(const PcxHeaderFields& f) {
    std::vector<uint8_t> h(128, 0);
    h[0] = f.manufacturer;
    h[1] = f.version;
    h[2] = f.encoding;
    h[3] = f.bitsPerPixel;
    put16(h, 4, f.xMin);
    put16(h, 6, f.yMin);
    // PCX stores the last column, not the width, so a width of 2 from xMin 0 is written as 1.
    put16(h, 8, f.xMin + f.width - 1);
    put16(h, 10, f.yMin + f.height - 1);
    h[65] = f.planes;
    // Zero means not given; the width then serves, which is right for one byte per pixel in each
    // plane.
    put16(h, 66, f.bytesPerLine != 0 ? f.bytesPerLine : f.width);
    put16(h, 68, 1);
    return h;
}

// Entry i is red i, green 255 - i, blue i / 2, so entry 9 is 9, 246, 4. With the marker the table
// is 769 bytes long.
std::vector<uint8_t> pcxColourTable(uint8_t marker) {
    std::vector<uint8_t> table{marker};
    for (int i = 0; i < 256; ++i) {
        table.push_back(static_cast<uint8_t>(i));
        table.push_back(static_cast<uint8_t>(255 - i));
        table.push_back(static_cast<uint8_t>(i / 2));
    }
    return table;
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

LoadedPicture::LoadedPicture(const std::vector<uint8_t>& bytes, const std::string& name) {
    TempDir dir;
    // Stale values show whether a failed load really clears them.
    static uint8_t sentinel;
    raster.pixels = &sentinel;
    raster.palette = reinterpret_cast<graphics::Palette*>(&sentinel);
    result = graphics::loadImageFile(dir.write(name, bytes).c_str(), raster);
}

// Only a successful load owns its pointers. After a file that could not be opened they may still
// be the static sentinel, which must not be freed.
LoadedPicture::~LoadedPicture() {
    if (result != graphics::ErrorCode::Ok) return;
    graphics::releasePicture(raster);
}

std::vector<uint8_t> LoadedPicture::rows() const {
    std::vector<uint8_t> out;
    // The row length follows the pixel format, so 24-bit rows are copied whole and the padding up
    // to the pitch is left out.
    const int rowBytes = graphics::bytesPerPixel(raster.format) * raster.width;
    for (int y = 0; y < raster.height; ++y) {
        const uint8_t* row = raster.pixels + y * raster.pitch;
        out.insert(out.end(), row, row + rowBytes);
    }
    return out;
}

}  // namespace testing_support
