// The whole-animation memory setting.
#include "graphics/anim/animation_limit.h"

#include <atomic>

namespace graphics {

namespace {

std::atomic<int64_t> largestBytes{defaultLargestAnimation};

}  // namespace

void setLargestAnimation(int64_t bytes) { largestBytes.store(bytes > 0 ? bytes : 0); }

int64_t largestAnimation() { return largestBytes.load(); }

}  // namespace graphics
