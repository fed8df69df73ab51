// Directions of angles in Fixed degrees as integer vectors, exact at every
// multiple of 90 degrees: shared by the arcs and the rotated draws.
#pragma once

#include <cmath>
#include <cstdint>

#include "graphics/core/fixed.h"

namespace graphics {

// Fixed degrees in a whole turn.
constexpr int64_t fullTurn = int64_t{360} * fixedOne;

// (cos, sin) of the angle times unit, rounded; y points up (anticlockwise on
// the screen). The angle is reduced to its quarter turn first, so that the
// vectors of a and a + 90 degrees are exact quarter turns of each other.
struct TurnVector {
    int64_t x = 0;
    int64_t y = 0;
};

inline TurnVector turnVector(int64_t degrees, int64_t unit) {
    const int64_t quarter = fullTurn / 4;
    int64_t a = degrees % fullTurn;
    if (a < 0) a += fullTurn;
    const int64_t q = a / quarter;
    const double radians = static_cast<double>(a % quarter) / fixedOne * (3.14159265358979323846 / 180.0);
    const auto c = static_cast<int64_t>(std::llround(std::cos(radians) * static_cast<double>(unit)));
    const auto s = static_cast<int64_t>(std::llround(std::sin(radians) * static_cast<double>(unit)));
    switch (q) {
        case 0: return TurnVector{c, s};
        case 1: return TurnVector{-s, c};
        case 2: return TurnVector{-c, -s};
        default: return TurnVector{s, -c};
    }
}

}  // namespace graphics
