// Fixed-point numbers with 8 fraction bits: positions, depths and velocities.
#pragma once

#include <cstdint>

namespace graphics {

// v stands for v / 256 pixels.
using Fixed = int32_t;

constexpr int fixedFractionBits = 8;
constexpr Fixed fixedOne = 1 << fixedFractionBits;

// Whole pixels as Fixed.
constexpr Fixed toFixed(int32_t wholePixels) { return wholePixels * fixedOne; }

// The whole pixel of a value, rounding towards minus infinity.
constexpr int32_t fixedToInt(Fixed value) { return value >> fixedFractionBits; }

}  // namespace graphics
