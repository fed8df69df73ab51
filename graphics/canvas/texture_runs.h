// Keeps the texture spans of every surface inside their texture: a span is cut
// once into runs in which each texture coordinate either moves freely inside
// the texture or stays on the edge it has crossed, so the per-pixel loops never
// test or clamp anything.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/canvas/spans.h"
#include "graphics/core/fixed.h"
#include "graphics/core/raster_info.h"

namespace graphics {

// A texture the spans can sample: Indexed8 pixels with at least one texel.
inline bool isSampleableTexture(const RasterInfo& texture) {
    return texture.format == PixelFormat::Indexed8 && texture.pixels != nullptr && texture.width > 0 &&
           texture.height > 0;
}

namespace texture_runs_detail {

// Along one axis of a span of n pixels: before pixel enter the coordinate lies
// beyond one edge and is held at heldBefore; from enter up to leave it is inside;
// from leave on it lies beyond the other edge and is held at heldAfter.
struct AxisRuns {
    int32_t enter = 0;
    int32_t leave = 0;
    Fixed heldBefore = 0;
    Fixed heldAfter = 0;
};

// Spans mostly cross an edge within a step or two of their ends, so the two
// counts below are found there without a division where they can be.

// The smallest k with k * b >= a, for a > 0 and b > 0.
inline int64_t stepsToReach(int64_t a, int64_t b) {
    if (a <= b) return 1;
    if (a <= 2 * b) return 2;
    return (a + b - 1) / b;
}

// How many k >= 0 have k * b <= a, for a >= 0 and b > 0, or any number above
// n when it is more than n.
inline int64_t stepsWithin(int64_t a, int64_t b, int32_t n) {
    if (int64_t{n - 1} * b <= a) return n;
    if (int64_t{n - 2} * b <= a) return n - 1;
    return a / b + 1;
}

// Coordinates start + k * step for k = 0 .. n - 1, inside when 0 <= c <= last.
inline AxisRuns axisRuns(int64_t start, int64_t step, int32_t n, int64_t last) {
    AxisRuns runs;
    int64_t enter = 0;
    int64_t leave = 0;
    if (step == 0) {
        const bool inside = start >= 0 && start <= last;
        enter = inside ? 0 : n;
        leave = n;
        runs.heldBefore = static_cast<Fixed>(start < 0 ? 0 : last);
    } else if (step > 0) {
        enter = start >= 0 ? 0 : stepsToReach(-start, step);
        leave = start > last ? 0 : stepsWithin(last - start, step, n);
        runs.heldBefore = 0;
        runs.heldAfter = static_cast<Fixed>(last);
    } else {
        enter = start <= last ? 0 : stepsToReach(start - last, -step);
        leave = start < 0 ? 0 : stepsWithin(start, -step, n);
        runs.heldBefore = static_cast<Fixed>(last);
        runs.heldAfter = 0;
    }
    runs.enter = static_cast<int32_t>(std::clamp<int64_t>(enter, 0, n));
    runs.leave = static_cast<int32_t>(std::clamp<int64_t>(leave, runs.enter, n));
    return runs;
}

// The coordinate and step of pixel offset on an axis within one run.
inline void axisAt(const AxisRuns& runs, int64_t start, Fixed step, int32_t offset, Fixed& at, Fixed& runStep) {
    if (offset < runs.enter) {
        at = runs.heldBefore;
        runStep = 0;
    } else if (offset < runs.leave) {
        at = static_cast<Fixed>(start + offset * static_cast<int64_t>(step));
        runStep = step;
    } else {
        at = runs.heldAfter;
        runStep = 0;
    }
}

}  // namespace texture_runs_detail

// Calls run(offset, count, position, step) for consecutive runs covering the n
// pixels of a span that starts at position and moves by step per pixel, such
// that within each run every sampled texel lies inside texture: a coordinate
// beyond an edge is held on that edge. A span that stays inside (the usual
// case) is one run, found without a division. The texture must be sampleable.
template <typename Run>
inline void forEachTextureRun(const RasterInfo& texture, int32_t n, TexCoord position, TexCoord step, Run run) {
    using namespace texture_runs_detail;
    if (n <= 0) return;
    const int64_t lastU = int64_t{texture.width} * fixedOne - 1;
    const int64_t lastV = int64_t{texture.height} * fixedOne - 1;
    const int64_t u0 = position.u;
    const int64_t v0 = position.v;
    const int64_t u1 = u0 + int64_t{n - 1} * step.u;
    const int64_t v1 = v0 + int64_t{n - 1} * step.v;
    const auto inside = [](int64_t c, int64_t last) { return c >= 0 && c <= last; };
    if (inside(u0, lastU) && inside(u1, lastU) && inside(v0, lastV) && inside(v1, lastV)) {
        run(0, n, position, step);
        return;
    }
    const AxisRuns u = axisRuns(u0, step.u, n, lastU);
    const AxisRuns v = axisRuns(v0, step.v, n, lastV);
    // Each axis's cuts are in order already (enter <= leave), so merging the
    // two pairs sorts all four.
    const int32_t cuts[6] = {0,
                             std::min(u.enter, v.enter),
                             std::min(std::max(u.enter, v.enter), std::min(u.leave, v.leave)),
                             std::max(std::max(u.enter, v.enter), std::min(u.leave, v.leave)),
                             std::max(u.leave, v.leave),
                             n};
    for (int i = 0; i + 1 < 6; ++i) {
        const int32_t from = cuts[i];
        const int32_t to = cuts[i + 1];
        if (from >= to) continue;
        TexCoord at;
        TexCoord runStep;
        axisAt(u, u0, step.u, from, at.u, runStep.u);
        axisAt(v, v0, step.v, from, at.v, runStep.v);
        run(from, to - from, at, runStep);
    }
}

// Where a span of n pixels leaves the caller's position: n steps on, whether
// or not some of them were held on an edge (wrapping like 32-bit sums).
inline void advanceTexCoord(TexCoord& position, TexCoord step, int32_t n) {
    position.u = static_cast<Fixed>(position.u + int64_t{n} * step.u);
    position.v = static_cast<Fixed>(position.v + int64_t{n} * step.v);
}

}  // namespace graphics
