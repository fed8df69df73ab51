// The rows of a filled ellipse under the pixel-centre rule, exact in integers:
// pixel (cx + dx, cy + dy) is covered when 4 dx^2 B^2 + 4 dy^2 A^2 <= A^2 B^2,
// with A = 2 rx + 1 and B = 2 ry + 1 (semi-axes rx + 1/2 and ry + 1/2).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "graphics/canvas/shape_rows.h"

namespace graphics::shape_rows {

__extension__ typedef __int128 Wide;

// Larger radii are cut to this, which keeps every product inside 128 bits.
constexpr int64_t maxRadius = int64_t{1} << 28;

inline int64_t clampRadius(int32_t r) { return r > maxRadius ? maxRadius : r; }

class EllipseRows {
public:
    int64_t top = 0;
    int64_t bottom = -1;

    // Radii must be 0 .. maxRadius.
    EllipseRows(int64_t cx, int64_t cy, int64_t rx, int64_t ry)
        : cx(cx), cy(cy), rx(rx), ry(ry), a(2 * rx + 1), b(2 * ry + 1), hint(rx) {
        top = cy - ry;
        bottom = cy + ry;
        fourB2 = 4 * b * b;
    }

    // The largest dx covered on the row dy from the centre, |dy| <= ry.
    int64_t halfWidth(int64_t dy) {
        const int64_t d = std::llabs(dy);
        // What 4 dx^2 B^2 may reach on this row.
        const Wide budget = Wide{a} * a * (Wide{b} * b - Wide{4} * d * d);
        auto inside = [&](int64_t dx) { return Wide{dx} * dx * fourB2 <= budget; };
        int64_t w = hint;
        // Neighbouring rows differ little except near the ends of the ellipse:
        // a few steps from the last answer, else a square root to start from.
        int steps = 0;
        while (w < rx && inside(w + 1) && ++steps < 4) ++w;
        while (w > 0 && !inside(w) && ++steps < 4) --w;
        if (steps >= 4) {
            const double estimate = static_cast<double>(a) / (2.0 * static_cast<double>(b)) *
                                    std::sqrt(static_cast<double>(b - 2 * d) * static_cast<double>(b + 2 * d));
            w = std::min<int64_t>(rx, static_cast<int64_t>(estimate));
        }
        while (w < rx && inside(w + 1)) ++w;
        while (w > 0 && !inside(w)) --w;
        hint = w;
        return w;
    }

    bool run(int64_t y, Run& out) {
        const int64_t dy = y - cy;
        if (dy < -ry || dy > ry) return false;
        const int64_t w = halfWidth(dy);
        out = Run{cx - w, cx + w};
        return true;
    }

private:
    int64_t cx, cy, rx, ry;
    int64_t a, b;
    int64_t fourB2 = 0;
    int64_t hint;
};

}  // namespace graphics::shape_rows
