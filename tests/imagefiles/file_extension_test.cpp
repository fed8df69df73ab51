// Extension codes of file names.
#include "graphics/imagefiles/file_extension.h"

#include <cstring>

#include <gtest/gtest.h>

namespace graphics {
namespace {

TEST(FileExtensionCode, Table) {
    struct Case {
        const char* name;
        uint32_t code;
    };
    // The last dot in the whole string counts, even one in a directory name: old.dir/photo gives
    // DIR. At most three characters after it are used, and a dot followed directly by a separator,
    // as in ./photo, gives 0.
    const Case cases[] = {
        {"sky.pcx", extensionCode("PCX")},
        {"SKY.PCX", extensionCode("PCX")},
        {"Sky.Pcx", extensionCode("PCX")},
        {"picture.pcxold", extensionCode("PCX")},
        {"old.pcx/photo", extensionCode("PCX")},
        {"old.dir/photo", extensionCode("DIR")},
        {"archive.tar.bmp", extensionCode("BMP")},
        {"picture.pc", 'P' | ('C' << 8)},
        {"a.1_z", '1' | ('_' << 8) | ('Z' << 16)},
        {"picture.", 0},
        {"picture", 0},
        {"", 0},
        {"..\\pictures\\photo", 0},
        {"./photo", 0},
        {"../pictures/photo", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileExtensionCode(c.name), c.code) << '"' << c.name << '"';
    }
}

TEST(FileExtensionCode, ReadsAsTheUpperCaseStringInMemory) {
    const uint32_t code = fileExtensionCode("x.pcx");
    char bytes[4];
    static_assert(sizeof code == sizeof bytes);
    // The first character is in the lowest byte and the top byte is 0, so on a little-endian
    // machine memory holds P, C, X and the terminator EXPECT_STREQ needs.
    std::memcpy(bytes, &code, sizeof bytes);
    EXPECT_STREQ(bytes, "PCX");
}

TEST(FileExtensionCode, CharactersOutsideAsciiLettersAreKept) {
    // Only a to z are upper-cased; a byte above 127 stays as it is.
    EXPECT_EQ(fileExtensionCode("x.\xe9t"), 0xE9u | ('T' << 8));
}

}  // namespace
}  // namespace graphics
