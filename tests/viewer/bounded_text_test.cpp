// Texts around a file name never overrun their buffer and keep the end of the name.
#include "programs/viewer/bounded_text.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace lumora {
namespace {

// Checks how formatWithName fits a file name into a fixed buffer through a printf-style format. A
// table covers names that fit, names whose front gives way to "...", and a detail text that must
// survive whole; two more tests cover two-byte characters and a detail too long for the buffer by
// itself. Buffers checked for exact text are filled with '#' first, so that a terminator left out
// would show as extra characters.
struct Case {
    const char* label;
    std::string name;
    const char* format;
    const char* detail;
    std::string expected;
};

std::string repeated(char c, size_t n) { return std::string(n, c); }

TEST(BoundedText, FitsOrShortensTheName) {
    const std::string tail = "/photo.bmp";
    // 127 bytes are usable beside the terminator. "File: " takes 6, so 121 letters fit; with 122,
    // "..." takes 3 more and the last 118 remain.
    const Case cases[] = {
        {"short title", "a.pcx", "File: %s", "", "File: a.pcx"},
        {"exactly full", repeated('n', 121), "File: %s", "", "File: " + repeated('n', 121)},
        {"one too many", repeated('n', 122), "File: %s", "", "File: ..." + repeated('n', 118)},
        {"keeps the end of a path", repeated('d', 200) + tail, "File: %s", "",
         "File: ..." + repeated('d', 118 - tail.size()) + tail},
        {"message keeps its detail", repeated('x', 150), "Problem with file: %s (%s)", "Can't open file",
         "Problem with file: ..." + repeated('x', 127 - 19 - 3 - 18) + " (Can't open file)"},
    };
    for (const Case& c : cases) {
        char buffer[128];
        std::memset(buffer, '#', sizeof buffer);
        formatWithName(buffer, sizeof buffer, c.format, c.name.c_str(), c.detail);
        EXPECT_EQ(std::string(buffer), c.expected) << c.label;
        EXPECT_LE(std::strlen(buffer), 127u) << c.label;
    }
}

TEST(BoundedText, NeverCutsAUtf8Character) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\xC3\xA9";  // two bytes each
    char buffer[128];
    formatWithName(buffer, sizeof buffer, "File: %s", name.c_str());
    const std::string text(buffer);
    ASSERT_EQ(text.rfind("File: ...", 0), 0u) << text;
    const std::string kept = text.substr(9);
    EXPECT_EQ(kept.size() % 2, 0u) << "a character was cut: " << text;
    EXPECT_EQ(static_cast<unsigned char>(kept[0]), 0xC3u) << text;
    // The floor of 126 tolerates one byte given up to start on a whole character.
    EXPECT_GE(text.size(), 126u);
}

TEST(BoundedText, OverlongFixedPartIsCutWithAnEllipsis) {
    const std::string detail = repeated('m', 200);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    formatWithName(buffer, sizeof buffer, "Problem with file: %s (%s)", "a.pcx", detail.c_str());
    // 19 + 3 + 2 + 4 + 3 = 31 bytes, which with the terminator fills the buffer.
    EXPECT_EQ(std::string(buffer), "Problem with file: ... (mmmm...");
}

}  // namespace
}  // namespace lumora
