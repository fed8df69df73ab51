// The pseudo-random generator of the programs; every run draws the same sequence.
#pragma once

#include <cstdint>

namespace graphics {

// The next number of the sequence, 0 to 32767.
int32_t nextRandom();

}  // namespace graphics
