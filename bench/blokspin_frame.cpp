// Cost of one whole blokspin frame in the headless backend: the demo's 512 by
// 384 window stage with its full-size background and five textured cubes
// tumbling towards the camera, ticked, redrawn and copied to the screen.
// Cubes that come too near go back into the distance, so five are always in
// view. Next to it, memset of the whole canvas.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/fixtures/scene_setup.h"
#include "graphics/3d/camera.h"
#include "graphics/3d/cube_model.h"
#include "graphics/3d/cube_node.h"
#include "graphics/3d/solid.h"
#include "graphics/canvas/canvas.h"
#include "graphics/core/raster_info.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "platform/headless/headless_control.h"

namespace {

using namespace graphics;

// The Demo constructor builds the window, stage, background and cubes and draws once, all before
// timing starts. Each timed round then calls frame, which moves the headless clock, updates the
// stages and sends near cubes back. Both benchmarks report frames per second for a canvas of the
// same size, so their rates compare directly.
constexpr int16_t width = 512;
constexpr int16_t height = 384;
constexpr int cubeCount = 5;
constexpr uint32_t frameMilliseconds = 20;
constexpr const char* className = "BLOKSPINBENCH";

benchfixtures::WindowOptions windowOptions() {
    benchfixtures::WindowOptions options;
    options.className = className;
    options.width = options.clientWidth = width;
    options.height = options.clientHeight = height;
    options.greenStep = 5;
    options.resetBackend = [] { platform::headless::reset(); };
    return options;
}

// Member order matters: pixel vectors stand before the rasters that point into them, and the
// window is made first and destroyed last.
struct Demo {
    benchfixtures::ShownWindow screen{windowOptions()};
    std::vector<uint8_t> backgroundPixels = std::vector<uint8_t>(width * height);
    RasterImage background{backgroundPixels.data(), PixelFormat::Indexed8, 0, width, height};
    std::vector<uint8_t> texels[cubeFaceCount];
    RasterInfo textures[cubeFaceCount];
    Camera camera;
    std::unique_ptr<WindowStage> stage;
    std::vector<std::unique_ptr<Solid>> solids;
    std::vector<CubeNode*> cubes;
    bool ok = false;

    Demo() {
        ok = screen.ok;
        // Without a window the stage stays null and there are no cubes, so callers must test ok
        // before running frames.
        if (!ok) return;

        camera.fieldOfView = 1.5708f;
        camera.width = width;
        camera.height = height;
        camera.aspect = 0.75f;
        camera.computeView();
        stage = std::make_unique<WindowStage>(screen.window.get(), 0, 0, DirtyMode::MergeUnion, 0);
        // Shades the rows from 208 at the top to 238 at the bottom. Multiplying before dividing
        // keeps the steps: row 192 gives 192 * 31 / 384 = 15, so 223.
        for (int i = 0; i < width * height; ++i) backgroundPixels[size_t(i)] = uint8_t(208 + (i / width) * 31 / height);
        new ImageNode(stage.get(), NodePosition{0, 0, 32767 * 256}, &background);

        const RasterInfo* faces[cubeFaceCount];
        for (int f = 0; f < cubeFaceCount; ++f) {
            texels[f].resize(64 * 64);
            // Gives each face its own band of 32 indices: face 0 uses 16 to 47, face 1 uses 48 to
            // 79, and f = 5 would end at 207, just below the background's first index.
            for (int i = 0; i < 64 * 64; ++i) texels[f][size_t(i)] = uint8_t(16 + f * 32 + ((i % 64) ^ (i / 64)) % 32);
            textures[f] = RasterInfo(texels[f].data(), PixelFormat::Indexed8, 0, 64, 64);
            faces[f] = &textures[f];
        }
        for (int i = 0; i < cubeCount; ++i) {
            // Spread over the depths a cube passes through, nearest at 600 units.
            const float x = float(-40 + 20 * i), y = float(30 - 15 * i);
            // The vector may move its unique_ptrs as it grows, but the solids stay in place, so
            // the pointers given to the nodes remain valid.
            solids.emplace_back(makeCube(faces, Vector3{x, y, -600.0f - 500.0f * i}));
            auto* cube = new CubeNode(stage.get(), solids.back().get(), &camera);
            cube->velocity = Vector3{float(5 - 3 * i), float(2 * i - 4), 150};
            cube->spin = Vector3{0.7f - 0.3f * i, 1.1f - 0.2f * i, 0.4f + 0.25f * i};
            cubes.push_back(cube);
        }
        updateAllStages();
    }
    // The stage goes first, while the solids, camera and textures its nodes were given still
    // exist. By member order alone the solids would be destroyed before it.
    ~Demo() { stage.reset(); }

    void frame() {
        platform::headless::advanceClock(frameMilliseconds);
        updateAllStages();
        for (CubeNode* cube : cubes) {
            // Runs after the update, so a cube sent back shows at its new depth in the next frame:
            // -299 becomes -2799.
            if (cube->solid->position.z > -300) cube->solid->position.z -= 2500;
        }
    }
};

void BM_BlokspinFrameFiveCubes(benchmark::State& state) {
    Demo demo;
    if (!demo.ok) {
        state.SkipWithError("the headless window could not be made");
        return;
    }
    for (auto _ : state) demo.frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BlokspinFrameFiveCubes);

// The baseline: filling the whole 512 by 384 canvas once with memset.
void BM_MemsetWholeCanvas(benchmark::State& state) {
    std::vector<uint8_t> canvas(size_t{width} * height);
    uint8_t value = 0;
    for (auto _ : state) {
        // The value changes each round and wraps from 255 to 0, so successive fills differ.
        std::memset(canvas.data(), ++value, canvas.size());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemsetWholeCanvas);

}  // namespace

BENCHMARK_MAIN();
