// Integer-hash value noise.
#include "tools/artgen/noise.h"

#include <cmath>

namespace artgen {
namespace {

// Each step can be undone (a shift folded in by exclusive or, or an odd multiplier), so different
// inputs never collide. Zero stays zero.
uint32_t mixBits(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float smooth(float t) { return t * t * (3 - 2 * t); }

// The remainder takes the sign of v in C++, so negative cells need the correction: with period 8,
// -1 gives -1 and then 7.
int32_t wrap(int32_t v, int period) {
    if (period <= 0) return v;
    v %= period;
    return v < 0 ? v + period : v;
}

}  // namespace

// Keeping 24 bits lets the float hold the value exactly; the divisor is the largest such value, so
// 1.0 itself can occur.
float hashUnit(int32_t x, int32_t y, uint32_t seed) {
    const uint32_t h = mixBits(static_cast<uint32_t>(x) * 0x9e3779b1u ^ mixBits(static_cast<uint32_t>(y) + seed));
    return static_cast<float>(h >> 8) / 16777215.0f;
}

float valueNoise(float x, float y, uint32_t seed, int period) {
    // Floor, not a cast, keeps cells even below zero: -0.25 lies in cell -1 at fraction 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const int32_t x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    const int32_t y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    const float a = hashUnit(x0, y0, seed), b = hashUnit(x1, y0, seed);
    const float c = hashUnit(x0, y1, seed), d = hashUnit(x1, y1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float fractalNoise(float x, float y, int octaves, uint32_t seed, int period) {
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x, y, seed + static_cast<uint32_t>(o) * 101u, period) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
        // The period doubles with the coordinates, so each octave repeats over the same span.
        if (period > 0) period *= 2;
    }
    return sum / total;
}

uint32_t Dice::next() {
    state = state * 1664525u + 1013904223u;
    return mixBits(state);
}

}  // namespace artgen
