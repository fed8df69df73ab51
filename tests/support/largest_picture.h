// Sets the readers' largest-picture limit for one test and puts back what was there.
#pragma once

#include <cstdint>

#include "graphics/core/picture_size.h"

namespace testing_support {

class ScopedLargestPicture {
public:
    explicit ScopedLargestPicture(int64_t pixels) : saved_(graphics::largestPicture()) {
        graphics::setLargestPicture(pixels);
    }
    ~ScopedLargestPicture() { graphics::setLargestPicture(saved_); }
    ScopedLargestPicture(const ScopedLargestPicture&) = delete;
    ScopedLargestPicture& operator=(const ScopedLargestPicture&) = delete;

private:
    int64_t saved_;
};

}  // namespace testing_support
