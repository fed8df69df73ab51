// The in-process runner and the picture helpers of palette8's tests.
#include "cli/cli_fixture.h"

#include <cstring>
#include <filesystem>

#include "graphics/imagefiles/image_file.h"
#include "programs/cli/cli.h"

namespace palette8_test {

using graphics::PixelFormat;
using graphics::RasterInfo;

// Both streams live for this call alone, so each run starts with empty captures, and their text is
// copied out after runCli has returned. The words begin with the subcommand, not with a program
// name.
RunResult runPalette8(const std::vector<std::string>& words, bool terminal) {
    std::ostringstream out;
    std::ostringstream err;
    palette8_cli::Console console{out, err, terminal, std::chrono::milliseconds(0)};
    RunResult result;
    result.code = palette8_cli::runCli(words, console);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The palette comparison covers the whole 256-entry table, unused entries included, so a format
// that dropped or reordered unused colours would make two pictures unequal. It compares raw bytes,
// so ColourTriple must stay free of padding.
bool IndexedPicture::operator==(const IndexedPicture& other) const {
    return width == other.width && height == other.height && indices == other.indices &&
           hasPalette == other.hasPalette && std::memcmp(colours, other.colours, sizeof colours) == 0;
}

// GoogleTest prints pictures through this when a comparison fails. It stops after 16 indices and 3
// colours, so two unequal pictures can print the same text.
std::ostream& operator<<(std::ostream& os, const IndexedPicture& picture) {
    os << picture.width << " x " << picture.height << (picture.hasPalette ? " with palette" : " without palette");
    os << ", indices";
    for (size_t i = 0; i < picture.indices.size() && i < 16; ++i) os << ' ' << int{picture.indices[i]};
    os << (picture.indices.size() > 16 ? " ..." : "") << ", colours";
    for (int i = 0; i < 3; ++i) {
        const graphics::ColourTriple c = picture.colours[i];
        os << " (" << int{c.red} << ',' << int{c.green} << ',' << int{c.blue} << ')';
    }
    return os;
}

IndexedPicture patternPicture(int width, int height, uint32_t seed) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.hasPalette = true;
    // Unsigned arithmetic wraps at 32 bits, and the multiplier is odd, so two different seeds
    // cannot start from the same state.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly; the
        // lowest one merely alternates.
        return static_cast<uint8_t>(state >> 24);
    };
    // Braces fix the order of the three calls from left to right, so a seed gives the same colours
    // with every compiler. The palette is drawn before the indices and so does not depend on the
    // picture's size.
    for (int i = 0; i < 256; ++i) picture.colours[i] = {next(), next(), next()};
    picture.indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < picture.indices.size(); ++i) {
        // Runs, repeats and every index, so that each coder's paths are taken.
        picture.indices[i] = (i / 7) % 3 == 0 ? static_cast<uint8_t>(i / 7) : next();
    }
    return picture;
}

bool savePicture(const std::string& name, const IndexedPicture& picture) {
    // A null pixel pointer has the constructor allocate the rows, hence the check below. Width and
    // height must fit in 16 signed bits.
    RasterInfo raster(nullptr, PixelFormat::Indexed8, 0, static_cast<int16_t>(picture.width),
                      static_cast<int16_t>(picture.height));
    if (raster.pixels == nullptr) return false;
    for (int y = 0; y < picture.height; ++y) {
        // Rows are copied one at a time because the pitch may be larger than the width, while the
        // test's indices are packed without gaps.
        std::memcpy(raster.pixels + y * raster.pitch, picture.indices.data() + static_cast<size_t>(y) * picture.width,
                    static_cast<size_t>(picture.width));
    }
    graphics::Palette palette;
    palette.setColours(picture.colours, 0, 256);
    // The raster borrows this local palette, which must stay alive until the save returns. It is
    // attached whatever hasPalette says.
    raster.palette = &palette;
    const bool saved = graphics::saveImageFile(name.c_str(), raster) == graphics::ErrorCode::Ok;
    RasterInfo::freePixels(raster.pixels);
    return saved;
}

IndexedPicture loadIndexed(const std::string& name) {
    IndexedPicture picture;
    RasterInfo raster;
    if (graphics::loadImageFile(name.c_str(), raster) != graphics::ErrorCode::Ok) return picture;
    if (raster.format == PixelFormat::Indexed8) {
        picture.width = raster.width;
        picture.height = raster.height;
        for (int y = 0; y < raster.height; ++y) {
            const uint8_t* row = raster.pixels + y * raster.pitch;
            // Taking just the width of each row leaves out padding, so the result compares
            // directly with a packed original.
            picture.indices.insert(picture.indices.end(), row, row + raster.width);
        }
        picture.hasPalette = raster.palette != nullptr;
        if (raster.palette != nullptr) std::memcpy(picture.colours, raster.palette->colours, sizeof picture.colours);
    }
    // Pictures of other formats come here too, so they are released although nothing was copied
    // from them.
    releasePicture(raster);
    return picture;
}

bool saveTruecolourRamp(const std::string& name, int width, int height) {
    RasterInfo raster(nullptr, PixelFormat::Bgr24, 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
    if (raster.pixels == nullptr) return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = raster.pixels + y * raster.pitch + x * 3;
            // Width and height must be at least 2, or these divisors become zero. At width 64 the
            // first byte runs from 0 at x = 0 to 255 at x = 63.
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            p[2] = static_cast<uint8_t>((x + y) * 127 / (width + height));
        }
    }
    const bool saved = graphics::saveImageFile(name.c_str(), raster) == graphics::ErrorCode::Ok;
    RasterInfo::freePixels(raster.pixels);
    return saved;
}

bool fileExists(const std::string& name) {
    std::error_code ec;
    // The error_code overload reports a failed query as false instead of throwing. A folder of
    // that name also counts as existing.
    return std::filesystem::exists(name, ec);
}

}  // namespace palette8_test
