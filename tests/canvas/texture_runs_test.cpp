// Cutting texture spans into runs: the runs against the cutting that divided
// for every crossing and sorted its cuts, kept here as the reference, on random
// spans near the edges, far beyond them and anywhere in 32 bits.
#include "graphics/canvas/texture_runs.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace graphics {
namespace {

// One call of the run callback, kept as a value. Equality covers position and step too, so runs
// over the right pixels but from the wrong texel still differ.
struct SpanRun {
    int32_t offset, count;
    TexCoord at, by;
    friend bool operator==(const SpanRun& a, const SpanRun& b) {
        return a.offset == b.offset && a.count == b.count && a.at.u == b.at.u && a.at.v == b.at.v && a.by.u == b.by.u &&
               a.by.v == b.by.v;
    }
};

// Keeps the runs in the order the callback gets them, so the comparison covers their order as
// well.
std::vector<SpanRun> runsOf(const RasterInfo& texture, int32_t n, TexCoord position, TexCoord step) {
    std::vector<SpanRun> runs;
    forEachTextureRun(texture, n, position, step, [&](int32_t offset, int32_t count, TexCoord at, TexCoord by) {
        runs.push_back({offset, count, at, by});
    });
    return runs;
}

// The reference: one division per crossing, the six cuts sorted.
texture_runs_detail::AxisRuns referenceAxis(int64_t start, int64_t step, int32_t n, int64_t last) {
    // Rounds up for a >= 0 and b > 0, which the two uses below ensure by negating a start below 0
    // or a step below 0.
    const auto ceilDivide = [](int64_t a, int64_t b) { return (a + b - 1) / b; };
    texture_runs_detail::AxisRuns runs;
    int64_t enter = 0, leave = 0;
    if (step == 0) {
        const bool inside = start >= 0 && start <= last;
        // An axis that stands still is inside for the whole span or for none of it. Outside, enter
        // and leave both become n, so the pixels count as before entry and take heldBefore; no
        // pixel comes after leave, so heldAfter is not set.
        enter = inside ? 0 : n;
        leave = n;
        runs.heldBefore = static_cast<Fixed>(start < 0 ? 0 : last);
    } else if (step > 0) {
        // The first pixel at or above 0: from -5 by 2 the positions are -5, -3, -1, 1, and 5 / 2
        // rounded up gives 3.
        enter = start >= 0 ? 0 : ceilDivide(-start, step);
        // The first pixel past last: from 0 by 100 with last 255, 255 / 100 + 1 gives 3, and pixel
        // 3 stands at 300.
        leave = start > last ? 0 : (last - start) / step + 1;
        runs.heldBefore = 0;
        runs.heldAfter = static_cast<Fixed>(last);
    } else {
        enter = start <= last ? 0 : ceilDivide(start - last, -step);
        // Going down, the limit is 0: from 250 by -100 this gives 250 / 100 + 1 = 3, and pixel 3
        // stands at -50.
        leave = start < 0 ? 0 : start / -step + 1;
        runs.heldBefore = static_cast<Fixed>(last);
        runs.heldAfter = 0;
    }
    // Crossings outside the span are cut back to it, which keeps 0 <= enter <= leave <= n.
    runs.enter = static_cast<int32_t>(std::clamp<int64_t>(enter, 0, n));
    runs.leave = static_cast<int32_t>(std::clamp<int64_t>(leave, runs.enter, n));
    return runs;
}

std::vector<SpanRun> referenceRuns(const RasterInfo& texture, int32_t n, TexCoord position, TexCoord step) {
    std::vector<SpanRun> out;
    if (n <= 0) return out;
    const int64_t lastU = int64_t{texture.width} * fixedOne - 1;
    const int64_t lastV = int64_t{texture.height} * fixedOne - 1;
    const int64_t u0 = position.u, v0 = position.v;
    // Done in 64 bits, since a 32-bit step times thousands of pixels overflows 32. Positions move
    // evenly, so two ends inside put the pixels between them inside as well.
    const int64_t u1 = u0 + int64_t{n - 1} * step.u, v1 = v0 + int64_t{n - 1} * step.v;
    const auto inside = [](int64_t c, int64_t last) { return c >= 0 && c <= last; };
    if (inside(u0, lastU) && inside(u1, lastU) && inside(v0, lastV) && inside(v1, lastV)) {
        out.push_back({0, n, position, step});
        return out;
    }
    const auto u = referenceAxis(u0, step.u, n, lastU);
    const auto v = referenceAxis(v0, step.v, n, lastV);
    // Between neighbouring cuts neither axis changes between held and moving, so one position and
    // step serve the whole run.
    int32_t cuts[6] = {0, u.enter, u.leave, v.enter, v.leave, n};
    std::sort(cuts, cuts + 6);
    for (int i = 0; i + 1 < 6; ++i) {
        // Equal cuts, such as an enter of 0 beside the span's own start, would give empty runs.
        if (cuts[i] >= cuts[i + 1]) continue;
        TexCoord at, by;
        texture_runs_detail::axisAt(u, u0, step.u, cuts[i], at.u, by.u);
        texture_runs_detail::axisAt(v, v0, step.v, cuts[i], at.v, by.v);
        out.push_back({cuts[i], cuts[i + 1] - cuts[i], at, by});
    }
    return out;
}

TEST(TextureRuns, RandomSpansGiveTheDividingCutsRunByRun) {
    uint8_t texel = 0;
    RasterInfo texture;
    texture.format = PixelFormat::Indexed8;
    // A single texel stands behind sizes up to 300 by 300, so the cutting has to work from the
    // dimensions and must not read pixels.
    texture.pixels = &texel;
    std::mt19937 rng(0x5EA5);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 200000; ++trial) {
        texture.width = static_cast<int16_t>(in(1, 300));
        texture.height = static_cast<int16_t>(in(1, 300));
        texture.pitch = texture.width;
        const int kind = trial % 4;
        const int32_t n = kind == 3 ? in(1, 5000) : in(1, 400);
        // Spans ending a few steps past an edge (what quads drawn onto the
        // texture's edges give), near it anywhere, and arbitrary 32-bit values.
        auto coordinate = [&](int size) -> Fixed {
            if (kind == 3) return static_cast<Fixed>(rng());
            if (kind == 0) return static_cast<Fixed>(in(0, 1) * size * fixedOne + in(-3, 3));
            return static_cast<Fixed>(in(-2 * size * fixedOne, 3 * size * fixedOne));
        };
        auto step = [&](int size) -> Fixed {
            if (kind == 3) return static_cast<Fixed>(rng());
            if (in(0, 5) == 0) return 0;
            // Scaled by n so that a whole span travels up to about three texture sizes either way;
            // the extra 2 leaves small steps possible where the division gives 0.
            return static_cast<Fixed>(in(-3 * size * fixedOne / n - 2, 3 * size * fixedOne / n + 2));
        };
        TexCoord at{coordinate(texture.width), coordinate(texture.height)};
        const TexCoord by{step(texture.width), step(texture.height)};
        if (kind == 0 && in(0, 1) == 0) {
            // Starts that reach the far edge exactly at the last pixel or a step or two after it.
            at.u = static_cast<Fixed>(int64_t{texture.width} * fixedOne - int64_t{n - in(1, 3)} * by.u);
        }
        const std::vector<SpanRun> expected = referenceRuns(texture, n, at, by);
        ASSERT_EQ(runsOf(texture, n, at, by), expected)
            << "trial " << trial << ": texture " << texture.width << "x" << texture.height << ", " << n
            << " pixels from (" << at.u << ", " << at.v << ") by (" << by.u << ", " << by.v << ")";
    }
}

}  // namespace
}  // namespace graphics
