// Message texts of the result codes.
#include "graphics/core/error_code.h"

#include <string>

#include <gtest/gtest.h>

namespace graphics {
namespace {

// The position in the table is the negated code, so the seventh text, at index 6, belongs to -6.
// The two casts at the end tie names to their numbers.
TEST(ErrorMessage, TableTexts) {
    const char* const expected[] = {
        "NO ERROR",
        "Out of memory",
        "Can't open file",
        "Read error",
        "Write error",
        "Invalid filename or extension",
        "File/data format is bad",
        "Missing driver",
        "Driver/file is wrong version",
        "Invalid mode",
        "Can't access device",
        "Exceeded limit",
    };
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(errorMessage(static_cast<ErrorCode>(-i)), expected[i]) << -i;
    }
    EXPECT_EQ(static_cast<int32_t>(ErrorCode::BadFormat), -6);
    EXPECT_EQ(static_cast<int32_t>(ErrorCode::LimitExceeded), -11);
}

TEST(ErrorMessage, ValuesOutsideTheTableGiveAFixedText) {
    // 1 and -12 lie just outside the table's range of 0 to -11. INT32_MIN has no positive
    // counterpart in 32 bits, so a lookup must not simply negate the value before checking it.
    for (int32_t value : {1, -12, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(std::string(errorMessage(static_cast<ErrorCode>(value))), "Unknown error") << value;
    }
}

}  // namespace
}  // namespace graphics
