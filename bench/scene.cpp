// Frame cost of a 640x480 window stage with a full-screen backdrop and 30
// moving 32x32 sprites, under each way of recording changes.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/fixtures/scene_setup.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "platform/headless/headless_control.h"

namespace {

using namespace graphics;

// Measures what one animation frame costs, with and without presenting it. Each benchmark calls
// runFrames with a DirtyMode and a flag that picks WindowStage or DrawOnlyStage; runFrames builds
// a Scene, then repeatedly moves the sprites, reads the stage's dirty list and ticks the stage.
// The list has to be read between the move and the tick, since it describes the frame about to be
// drawn. Averages of redrawn pixels and recorded areas are reported beside the time.
constexpr int16_t screenWidth = 640;
constexpr int16_t screenHeight = 480;
constexpr int spriteCount = 30;
constexpr int16_t spriteSize = 32;
constexpr const char* className = "SCENEBENCH";

// The same stage without the copy to the screen, to separate drawing from presenting.
class DrawOnlyStage : public WindowStage {
public:
    using WindowStage::WindowStage;
    void present(const Rect&) override {}
};

benchfixtures::WindowOptions windowOptions() {
    benchfixtures::WindowOptions options;
    options.className = className;
    options.width = options.clientWidth = screenWidth;
    options.height = options.clientHeight = screenHeight;
    options.resetBackend = [] { platform::headless::reset(); };
    return options;
}

// The window, stage and nodes of one measured run, torn down with the headless backend.
struct Scene {
    // If the window cannot be made, this returns early with stage and sprites null and ok false,
    // so callers must check ok before using the scene.
    Scene(DirtyMode mode, bool presents)
        : screen(windowOptions()), backdrop(screenWidth, screenHeight, false), sprite(spriteSize, spriteSize, true) {
        ok = screen.ok;
        if (!ok) return;
        if (presents)
            stage = std::make_unique<WindowStage>(screen.window.get(), 0, 0, mode, 0);
        else
            stage = std::make_unique<DrawOnlyStage>(screen.window.get(), 0, 0, mode, 0);
        new ImageNode(stage.get(), NodePosition{0, 0, toFixed(1000)}, &backdrop.image);
        sprites = std::make_unique<benchfixtures::MovingSprites>(stage.get(), &sprite.image, spriteSize, spriteCount,
                                                                 screenWidth, screenHeight);
        stage->tick();  // the first frame draws everything; measure the steady state
    }
    // Destroys the stage before any member. Left to the reverse order of declaration, sprites
    // would go first, while the stage still existed.
    ~Scene() { stage.reset(); }

    // Moves every sprite, bouncing off the edges, and answers the pixels the
    // stage will redraw.
    int64_t moveSprites() {
        sprites->move();
        // A full redraw counts the whole screen, 640 * 480 = 307200 pixels, whatever the dirty
        // list holds.
        if (stage->mode == DirtyMode::FullRedraw) return int64_t{screenWidth} * screenHeight;
        int64_t pixels = 0;
        for (DirtyRect* entry = stage->dirty.first; entry; entry = entry->next) {
            // Adds up the areas one by one, so a pixel covered by two entries counts twice. An
            // entry of 40 by 35 adds 1400.
            pixels += int64_t{entry->area.width()} * entry->area.height();
        }
        return pixels;
    }

    // Declaration order matters: the stage is built on the window in screen, and its nodes are
    // given pointers to the images in backdrop and sprite, so these three come before it and
    // outlast it.
    benchfixtures::ShownWindow screen;
    benchfixtures::PatternPicture backdrop;
    benchfixtures::PatternPicture sprite;
    std::unique_ptr<WindowStage> stage;
    std::unique_ptr<benchfixtures::MovingSprites> sprites;
    bool ok = false;
};

void runFrames(benchmark::State& state, DirtyMode mode, bool presents) {
    Scene scene(mode, presents);
    if (!scene.ok) {
        state.SkipWithError("the headless window could not be made");
        return;
    }
    int64_t pixels = 0;
    int64_t areas = 0;
    for (auto _ : state) {
        pixels += scene.moveSprites();
        // This walk and the one in moveSprites run inside the timed loop, so they are a small part
        // of the frame time.
        for (DirtyRect* entry = scene.stage->dirty.first; entry; entry = entry->next) ++areas;
        scene.stage->tick();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["pixels/frame"] = static_cast<double>(pixels) / frames;
    state.counters["areas/frame"] = static_cast<double>(areas) / frames;
}

void BM_FrameFullRedraw(benchmark::State& state) { runFrames(state, DirtyMode::FullRedraw, true); }
void BM_FrameMergeUnion(benchmark::State& state) { runFrames(state, DirtyMode::MergeUnion, true); }
void BM_FrameMergeSplit(benchmark::State& state) { runFrames(state, DirtyMode::MergeSplit, true); }
// Set against the Frame benchmark of the same mode, each DrawOnly time shows by its difference
// roughly what presenting costs.
void BM_DrawOnlyFullRedraw(benchmark::State& state) { runFrames(state, DirtyMode::FullRedraw, false); }
void BM_DrawOnlyMergeUnion(benchmark::State& state) { runFrames(state, DirtyMode::MergeUnion, false); }
void BM_DrawOnlyMergeSplit(benchmark::State& state) { runFrames(state, DirtyMode::MergeSplit, false); }

BENCHMARK(BM_FrameFullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMergeUnion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMergeSplit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnlyFullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnlyMergeUnion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnlyMergeSplit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
