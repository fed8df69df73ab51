// Names a program can print: the pixel formats' and the library's version,
// which must be the project's own.
#include <string>

#include <gtest/gtest.h>

#include "graphics/core/pixel_format.h"
#include "graphics/version.h"

namespace graphics {
namespace {

// Checks the text a program can print about pixel formats and about the library version. The
// version is held as one string, as three numbers and as macros, and the second test ties these
// together.
TEST(PixelFormatName, EveryFormatHasItsEnumeratorsName) {
    struct Case {
        PixelFormat format;
        const char* name;
    };
    // The last two codes are cast from plain numbers and must still give a printable word.
    const Case cases[] = {
        {PixelFormat::Indexed8, "Indexed8"},
        {PixelFormat::Rgb555, "Rgb555"},
        {PixelFormat::Bgr24, "Bgr24"},
        {PixelFormat::RunPacked8, "RunPacked8"},
        {static_cast<PixelFormat>(3), "unknown"},
        {static_cast<PixelFormat>(255), "unknown"},
    };
    for (const Case& c : cases) EXPECT_STREQ(pixelFormatName(c.format), c.name) << static_cast<int>(c.format);
    static_assert(pixelFormatName(PixelFormat::Bgr24)[0] == 'B', "usable in constant expressions");
}

TEST(Version, IsTheProjectsAndItsPartsAgree) {
    EXPECT_STREQ(versionString, PALETTE8_PROJECT_VERSION);
    // The three numbers joined by dots must equal the whole string, so a suffix in versionString
    // would fail here.
    const std::string joined =
        std::to_string(versionMajor) + "." + std::to_string(versionMinor) + "." + std::to_string(versionPatch);
    EXPECT_EQ(joined, versionString);
    EXPECT_EQ(versionMajor, PALETTE8_VERSION_MAJOR);
#if PALETTE8_VERSION_MAJOR < 1
    ADD_FAILURE() << "the macros must work in #if";
#endif
}

}  // namespace
}  // namespace graphics
