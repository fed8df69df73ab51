// Cost of one busy skyblaze frame in the headless backend: the game's 640 by
// 480 window stage with its backdrop, crosshair, score panel, lives and gun,
// 12 enemies spread over their approach, 16 bullets in flight and explosions
// going off; the stage ticked, redrawn and copied to the screen, then the rules
// run. Enemies that come near go back into the distance, spent bullets are
// fired again and blasts are topped up, so the moment stays as busy.
// Counters: the pixels redrawn per frame, and their share of the whole canvas.
// Next to it, the same frame with the whole canvas redrawn, and memcpy of a
// whole canvas.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/display/display_reset.h"
#include "graphics/display/display_window.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/window_stage.h"
#include "platform/headless/headless_control.h"
#include "programs/game/game_artwork.h"
#include "programs/game/game_rules.h"
#include "programs/game/skyblaze.h"

namespace {

using namespace graphics;
using skyblaze::Actor;

constexpr uint32_t frameMilliseconds = 20;
constexpr int largeBlasts = 4;
constexpr int smallBlasts = 2;
constexpr int32_t canvasPixels = 640 * 480;

struct BusyGame {
    skyblaze::GameArtwork art;
    skyblaze::Game game;
    std::unique_ptr<DisplayWindow> window;
    std::unique_ptr<WindowStage> stage;
    bool ok = false;

    BusyGame() {
        platform::headless::reset();
        resetCoreServicesForTests();
        resetDisplayStateForTests();
        if (art.load(PALETTE8_ART_DIR) != ErrorCode::Ok) return;
        platform::WindowClass windowClass;
        windowClass.name = skyblaze::className;
        windowClass.procedure = windowProc;
        platform::registerClass(windowClass);
        ErrorCode result = ErrorCode::Ok;
        window = std::make_unique<DisplayWindow>(result, 640, 480, art.backdrop.palette->colours, skyblaze::className,
                                                 skyblaze::windowTitle, platform::WindowStyle::Overlapped,
                                                 platform::UseDefaultPosition, platform::UseDefaultPosition, 640, 480);
        if (result != ErrorCode::Ok) return;
        mainWindow = window.get();
        platform::showWindow(window->hwnd);
        stage = std::make_unique<WindowStage>(window.get(), 0, 0, DirtyMode::MergeUnion, 0);
        new ImageNode(stage.get(), NodePosition{0, 0, 8388352}, &art.backdrop);
        auto* crosshair = new ImageNode(stage.get(), NodePosition{toFixed(400), toFixed(200), 256},
                                        art.spriteSheet->imageAt(skyblaze::SpriteFrame::Crosshair));
        crosshair->blendSet = &art.tintSet;
        game.art = art.view();
        game.makeCamera();
        game.resetScene(stage.get());
        game.spawnAt = INT32_MAX;  // the bench places every enemy itself
        for (int i = 0; i < skyblaze::enemySlots; ++i) {
            game.spawnEnemy();
            Actor& enemy = game.enemies[i];
            // Spread over the approach, fogged far ones to large near ones.
            enemy.posX = float(-15 + (i * 7) % 30);
            enemy.posY = float(3 + (i * 5) % 10);
            enemy.posZ = -190.0f + 14.0f * i;
        }
        topUp();
        ok = true;
    }
    ~BusyGame() {
        stage.reset();
        if (window) platform::destroyWindow(window->hwnd);
        window.reset();
        mainWindow = nullptr;
        platform::unregisterClass(skyblaze::className);
        platform::headless::reset();
        resetDisplayStateForTests();
    }

    int count(const ImageList* frames) const {
        int n = 0;
        for (Node* node = stage->firstNode; node; node = node->next) {
            auto* sprite = dynamic_cast<Sprite*>(node);
            if (sprite && sprite->frames == frames && !(node->nodeFlags & Node::PendingDelete)) ++n;
        }
        return n;
    }

    // Back to 12 enemies, 16 bullets and the blasts; no enemy gets through.
    void topUp() {
        for (Actor& enemy : game.enemies) {
            if (enemy.sprite && enemy.posZ > -12.0f) enemy.posZ -= 170.0f;
        }
        while (game.spawnEnemy()) {
        }
        int fired = 0;
        while (game.fireBullet(120 + (fired * 97) % 400, 60 + (fired * 53) % 260)) ++fired;
        for (int n = count(art.largeBlastSheet.get()); n < largeBlasts; ++n) {
            auto* blast =
                new Sprite(stage.get(), NodePosition{toFixed(120 + 110 * n), toFixed(150 + 20 * n), 10240 + 2560 * n},
                           art.largeBlastSheet.get(), skyblaze::largeBlastRun, true);
            blast->setFocal(10240);
        }
        for (int n = count(art.smallBlastSheet.get()); n < smallBlasts; ++n) game.groundBlast();
    }

    // Answers the pixels presented.
    int64_t frame() {
        platform::headless::advanceClock(frameMilliseconds);
        platform::headless::clearCopies();
        updateAllStages();
        game.runRules();
        topUp();
        int64_t pixels = 0;
        for (const platform::headless::CopyRecord& copy : platform::headless::copies()) {
            pixels += int64_t{copy.target.right - copy.target.left} * (copy.target.bottom - copy.target.top);
        }
        return pixels;
    }
};

void runFrames(benchmark::State& state, bool wholeCanvas) {
    BusyGame busy;
    if (!busy.ok) {
        state.SkipWithError("the built artwork or the headless window could not be had");
        return;
    }
    for (int i = 0; i < 50; ++i) busy.frame();  // into the busy moment
    if (const char* shot = std::getenv("SKYBLAZE_BENCH_SHOT")) {
        platform::headless::saveScreenshot(busy.window->hwnd, shot);
    }
    int64_t pixels = 0;
    for (auto _ : state) {
        if (wholeCanvas) busy.stage->invalidate();
        pixels += busy.frame();
    }
    state.counters["enemies"] = busy.count(busy.art.enemySheet.get());
    state.counters["bullets"] = busy.count(busy.art.spriteSheet.get());
    state.counters["blasts"] = busy.count(busy.art.largeBlastSheet.get()) + busy.count(busy.art.smallBlastSheet.get());
    const double perFrame = double(pixels) / double(state.iterations());
    state.counters["pixels/frame"] = perFrame;
    state.counters["share of canvas"] = perFrame / canvasPixels;
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SkyblazeBusyFrame(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_SkyblazeBusyFrame);

void BM_SkyblazeBusyFrameWholeCanvas(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_SkyblazeBusyFrameWholeCanvas);

// The baseline: copying a whole 640 by 480 canvas once.
void BM_MemcpyWholeCanvas(benchmark::State& state) {
    std::vector<uint8_t> from(canvasPixels, 7), to(canvasPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyWholeCanvas);

}  // namespace

BENCHMARK_MAIN();
