// Message texts of the result codes.
#include "graphics/core/error_code.h"

#include <gtest/gtest.h>

#include <string>

namespace graphics {
namespace {

TEST(ErrorMessage, TableTexts) {
    EXPECT_STREQ(errorMessage(ErrorCode::Ok), "NO ERROR");
    EXPECT_STREQ(errorMessage(ErrorCode::BadFormat), "File/data format is bad");
    EXPECT_STREQ(errorMessage(ErrorCode::LimitExceeded), "Exceeded limit");
}

TEST(ErrorMessage, ValuesOutsideTheTableGiveAFixedText) {
    for (int32_t value : {1, -12, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(std::string(errorMessage(static_cast<ErrorCode>(value))), "Unknown error") << value;
    }
}

}  // namespace
}  // namespace graphics
