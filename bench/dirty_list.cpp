// Cost of recording one frame of 30 moving sprites (old and new rectangle each) in
// the dirty list, by merge rule; plain add without merging is the baseline.
#include "graphics/scene/dirty_list.h"

#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/scene/dirty_mode.h"

namespace {

using graphics::DirtyList;
using graphics::DirtyMode;
using graphics::Rect;

// recordFrames runs the same moving sprites through one of three ways of adding rectangles. Each
// round moves every sprite one step, records its area before and after, counts what the list then
// holds, and clears it. The time shows the cost of a merge rule, and rects_out what it gains: 60
// rectangles go in per frame.
constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
constexpr int spriteCount = 30;

struct Sprite {
    int x, y, width, height, dx, dy;
    Rect area() const {
        return Rect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                    static_cast<int16_t>(y + height)};
    }
    void move() {
        x += dx;
        y += dy;
        // On leaving the canvas the step is reversed and taken back twice. With width 30, x = 608
        // and dx = 5, x becomes 613, the right edge 643 is outside, and x ends at 603 with dx =
        // -5.
        if (x < 0 || x + width > canvasWidth) dx = -dx, x += 2 * dx;
        if (y < 0 || y + height > canvasHeight) dy = -dy, y += 2 * dy;
    }
};

std::vector<Sprite> makeSprites() {
    // The fixed seed gives all three modes the same sprites and paths, so their counts compare.
    std::mt19937 random(7);
    std::vector<Sprite> sprites;
    for (int i = 0; i < spriteCount; ++i) {
        // Sizes run from 24 to 64, and the steps below from 1 to 6, so no sprite stands still.
        const int width = 24 + static_cast<int>(random() % 41), height = 24 + static_cast<int>(random() % 41);
        sprites.push_back(Sprite{static_cast<int>(random() % (canvasWidth - width)),
                                 static_cast<int>(random() % (canvasHeight - height)), width, height,
                                 1 + static_cast<int>(random() % 6), 1 + static_cast<int>(random() % 6)});
    }
    return sprites;
}

// mode FullRedraw stands for the baseline here: every area added without merging.
void recordFrames(benchmark::State& state, DirtyMode mode) {
    std::vector<Sprite> sprites = makeSprites();
    DirtyList list;
    int64_t frames = 0, rectanglesOut = 0;
    for (auto _ : state) {
        for (Sprite& s : sprites) {
            const Rect before = s.area();
            s.move();
            const Rect after = s.area();
            for (const Rect& r : {before, after}) {
                if (mode == DirtyMode::MergeUnion) {
                    list.addUnion(r);
                } else if (mode == DirtyMode::MergeSplit) {
                    list.addSplit(r);
                } else {
                    list.add(r);
                }
            }
        }
        // The walk over the list is timed in all modes, and is longer where fewer rectangles were
        // merged.
        for (const graphics::DirtyRect* e = list.first; e != nullptr; e = e->next) ++rectanglesOut;
        benchmark::DoNotOptimize(list.first);
        list.clear();
        ++frames;
    }
    state.counters["rects_out"] = static_cast<double>(rectanglesOut) / static_cast<double>(frames);
}

void BM_PlainAdd(benchmark::State& state) { recordFrames(state, DirtyMode::FullRedraw); }
void BM_MergeUnion(benchmark::State& state) { recordFrames(state, DirtyMode::MergeUnion); }
void BM_MergeSplit(benchmark::State& state) { recordFrames(state, DirtyMode::MergeSplit); }

BENCHMARK(BM_PlainAdd);
BENCHMARK(BM_MergeUnion);
BENCHMARK(BM_MergeSplit);

}  // namespace

BENCHMARK_MAIN();
