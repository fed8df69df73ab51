// Frame cost of a 640x480 window stage with a full-screen backdrop and 30
// moving 32x32 sprites, under each way of recording changes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/core/raster_info.h"
#include "graphics/core/service_reset.h"
#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"
#include "platform/headless/headless_control.h"

namespace {

using namespace graphics;

constexpr int16_t screenWidth = 640;
constexpr int16_t screenHeight = 480;
constexpr int spriteCount = 30;
constexpr int16_t spriteSize = 32;
constexpr const char* className = "SCENEBENCH";

struct Picture {
    RasterImage image;
    Picture(int16_t width, int16_t height, bool transparent) : image(nullptr, PixelFormat::Indexed8, 0, width, height) {
        image.transparent = transparent ? 1 : 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool hole = transparent && (x - 16) * (x - 16) + (y - 16) * (y - 16) > 15 * 15;
                image.pixels[y * image.pitch + x] = hole ? 0 : static_cast<uint8_t>(16 + (x ^ y) % 200);
            }
        }
    }
    ~Picture() { RasterInfo::freePixels(image.pixels); }
};

// The same stage without the copy to the screen, to separate drawing from presenting.
class DrawOnlyStage : public WindowStage {
public:
    using WindowStage::WindowStage;
    void present(const Rect&) override {}
};

// The window, stage and nodes of one measured run, torn down with the headless backend.
struct Scene {
    Scene(DirtyMode mode, bool presents)
        : backdrop(screenWidth, screenHeight, false), sprite(spriteSize, spriteSize, true) {
        platform::headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
        platform::WindowClass windowClass;
        windowClass.name = className;
        windowClass.procedure = windowProc;
        platform::registerClass(windowClass);
        ColourTriple colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = ColourTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                                      static_cast<uint8_t>(255 - i)};
        }
        ErrorCode result = ErrorCode::Ok;
        window = std::make_unique<DisplayWindow>(result, screenWidth, screenHeight, colours, className, "bench",
                                                 platform::WindowStyle::Overlapped, platform::UseDefaultPosition,
                                                 platform::UseDefaultPosition, screenWidth, screenHeight);
        ok = result == ErrorCode::Ok;
        if (!ok) return;
        mainWindow = window.get();
        platform::showWindow(window->hwnd);
        if (presents) stage = std::make_unique<WindowStage>(window.get(), 0, 0, mode, 0);
        else stage = std::make_unique<DrawOnlyStage>(window.get(), 0, 0, mode, 0);
        new ImageNode(stage.get(), NodePosition{0, 0, toFixed(1000)}, &backdrop.image);
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < spriteCount; ++i) {
            const NodePosition position{toFixed(next(screenWidth - spriteSize)),
                                        toFixed(next(screenHeight - spriteSize)), toFixed(1 + i)};
            sprites.push_back(new ImageNode(stage.get(), position, &sprite.image));
            // Two to five pixels per frame in each direction.
            velocities.push_back({(2 + next(4)) * (next(2) ? 1 : -1), (2 + next(4)) * (next(2) ? 1 : -1)});
        }
        stage->tick();  // the first frame draws everything; measure the steady state
    }
    ~Scene() {
        stage.reset();
        if (window) platform::destroyWindow(window->hwnd);
        window.reset();
        platform::unregisterClass(className);
        platform::headless::reset();
        resetDisplayStateForTests();
    }

    // Moves every sprite, bouncing off the edges, and answers the pixels the
    // stage will redraw.
    int64_t moveSprites() {
        for (size_t i = 0; i < sprites.size(); ++i) {
            ImageNode* node = sprites[i];
            Velocity& v = velocities[i];
            const int x = node->bounds.left;
            const int y = node->bounds.top;
            if (x + v.dx < 0 || x + v.dx + spriteSize > screenWidth) v.dx = -v.dx;
            if (y + v.dy < 0 || y + v.dy + spriteSize > screenHeight) v.dy = -v.dy;
            node->moveBy(toFixed(v.dx), toFixed(v.dy), 0);
        }
        if (stage->mode == DirtyMode::FullRedraw) return int64_t{screenWidth} * screenHeight;
        int64_t pixels = 0;
        for (DirtyRect* entry = stage->dirty.first; entry; entry = entry->next) {
            pixels += int64_t{entry->area.width()} * entry->area.height();
        }
        return pixels;
    }

    struct Velocity {
        int dx;
        int dy;
    };
    Picture backdrop;
    Picture sprite;
    std::unique_ptr<DisplayWindow> window;
    std::unique_ptr<WindowStage> stage;
    std::vector<ImageNode*> sprites;
    std::vector<Velocity> velocities;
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
