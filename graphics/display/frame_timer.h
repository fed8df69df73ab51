// The clock of all animation: ticks of 1/256 second since the clock was first read.
#pragma once

#include <cstdint>

namespace graphics {

class FrameTimer {
public:
    // 0 at the first call; then the milliseconds since that call times 256 / 1000,
    // truncated.
    static int32_t now();
};

}  // namespace graphics
