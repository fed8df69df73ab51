// A linear congruential generator that starts from 1 in every process.
#include "graphics/core/random.h"

#include "graphics/core/service_reset.h"

namespace graphics {
namespace {

uint32_t seed = 1;

}  // namespace

int32_t nextRandom() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
}

void resetRandomForTests() { seed = 1; }

}  // namespace graphics
