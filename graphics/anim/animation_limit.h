// The most pixel memory one whole-animation load may take for its frames
// together: each frame passes the largest-picture limit on its own, but a
// small file may claim thousands of them.
#pragma once

#include <cstdint>

namespace graphics {

// 1 GiB: far above the animations programs play, far below what hurts a
// machine when a small file claims thousands of large frames.
constexpr int64_t defaultLargestAnimation = int64_t{1} << 30;

// The most bytes of frame pixels loadAnimation, loadAnimationMemory and
// readAllFrames take for one animation; 0 for no limit. Process-wide: a
// program sets it once, before it loads. Readers that take frames one at a
// time (a codec's readFrame) are not held by it.
void setLargestAnimation(int64_t bytes);
int64_t largestAnimation();

}  // namespace graphics
