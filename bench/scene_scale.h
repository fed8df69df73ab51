// Frame cost of a 640x480 window stage against the number of 32x32 sprites, for
// each way of recording changes, and the cost of presenting the whole canvas one
// to one and stretched twice, each beside a memcpy of the bytes it writes. Shared
// by the headless benchmark and the one on the SDL backend; the backend tells how
// to start from a clean state and how to let its window settle.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/fixtures/scene_setup.h"
#include "graphics/canvas/canvas.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/window_stage.h"

namespace scenescale {

using namespace graphics;

constexpr int16_t screenWidth = 640;
constexpr int16_t screenHeight = 480;
constexpr int16_t spriteSize = 32;
constexpr const char* className = "SCENESCALE";

// What differs between backends.
struct Backend {
    void (*reset)() = nullptr;       // back to a fresh process state
    void (*settle)() = nullptr;      // lets a newly shown window get mapped
    void (*afterFrame)() = nullptr;  // per-frame housekeeping outside the measured work, or null
};

inline Backend& backend() {
    static Backend instance;
    return instance;
}

inline void pumpMessages() {
    platform::Message message;
    while (platform::peekMessage(message)) {
        platform::translateMessage(message);
        platform::dispatchMessage(message);
    }
}

using Picture = benchfixtures::PatternPicture;

// A shown window with a bitmap of the screen size and the given client size,
// settled by the backend.
struct BenchWindow : benchfixtures::ShownWindow {
    BenchWindow(int16_t clientWidth, int16_t clientHeight) : ShownWindow(options(clientWidth, clientHeight)) {
        if (!ok) return;
        backend().settle();
        pumpMessages();
    }

private:
    static benchfixtures::WindowOptions options(int16_t clientWidth, int16_t clientHeight) {
        benchfixtures::WindowOptions options;
        options.className = className;
        options.width = screenWidth;
        options.height = screenHeight;
        options.clientWidth = clientWidth;
        options.clientHeight = clientHeight;
        options.style = platform::WindowStyle::Caption;
        options.resetBackend = backend().reset;
        return options;
    }
};

// The stage, a full-screen backdrop and the moving sprites of one measured run.
struct Scene {
    Scene(DirtyMode mode, int spriteCount)
        : screen(screenWidth, screenHeight),
          backdrop(screenWidth, screenHeight, false),
          sprite(spriteSize, spriteSize, true) {
        if (!screen.ok) return;
        stage = std::make_unique<WindowStage>(screen.window.get(), 0, 0, mode, 0);
        new ImageNode(stage.get(), NodePosition{0, 0, toFixed(100000)}, &backdrop.image);
        sprites = std::make_unique<benchfixtures::MovingSprites>(stage.get(), &sprite.image, spriteSize, spriteCount,
                                                                 screenWidth, screenHeight);
        stage->tick();  // the first frame draws everything; measure the steady state
        ok = true;
    }
    ~Scene() { stage.reset(); }

    // Moves every sprite, bouncing off the edges.
    void moveSprites() { sprites->move(); }

    BenchWindow screen;
    Picture backdrop;
    Picture sprite;
    std::unique_ptr<WindowStage> stage;
    std::unique_ptr<benchfixtures::MovingSprites> sprites;
    bool ok = false;
};

// One frame: the sprites move (recording their areas), then the stage ticks.
inline void runFrames(benchmark::State& state, DirtyMode mode) {
    Scene scene(mode, static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("the window could not be made");
        return;
    }
    int64_t areas = 0;
    for (auto _ : state) {
        scene.moveSprites();
        for (DirtyRect* entry = scene.stage->dirty.first; entry; entry = entry->next) ++areas;
        scene.stage->tick();
        if (backend().afterFrame) {
            state.PauseTiming();
            backend().afterFrame();
            state.ResumeTiming();
        }
    }
    state.counters["areas"] = static_cast<double>(areas) / static_cast<double>(state.iterations());
}

inline void BM_FrameFullRedraw(benchmark::State& state) { runFrames(state, DirtyMode::FullRedraw); }
inline void BM_FrameMergeUnion(benchmark::State& state) { runFrames(state, DirtyMode::MergeUnion); }
inline void BM_FrameMergeSplit(benchmark::State& state) { runFrames(state, DirtyMode::MergeSplit); }

// The quickest single copy of a run. On a machine shared with other work the
// mean of a run mostly measures the others; the quickest copy is what the code
// itself costs.
struct FastestCopy {
    double ms = 1e30;
    std::chrono::steady_clock::time_point began;
    void start() { began = std::chrono::steady_clock::now(); }
    void stop() {
        ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    }
};

// The whole canvas copied to a client area of scale times its size.
inline void presentWhole(benchmark::State& state, int scale) {
    BenchWindow screen(static_cast<int16_t>(screenWidth * scale), static_cast<int16_t>(screenHeight * scale));
    if (!screen.ok) {
        state.SkipWithError("the window could not be made");
        return;
    }
    DisplayWindow& window = *screen.window;
    const RasterInfo& raster = window.canvas->raster;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) raster.pixels[y * raster.pitch + x] = static_cast<uint8_t>(x ^ y);
    }
    const Rect full{0, 0, screenWidth, screenHeight};
    FastestCopy fastest;
    for (auto _ : state) {
        fastest.start();
        platform::DeviceContext* dc = platform::getDC(window.hwnd);
        window.copyToDevice(dc, &full);
        platform::releaseDC(window.hwnd, dc);
        fastest.stop();
        if (backend().afterFrame) {
            state.PauseTiming();
            backend().afterFrame();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t{screenWidth} * screenHeight * scale * scale * 4);
    state.counters["fastest_ms"] = fastest.ms;
}

// The baseline: a memcpy of as many bytes as the present writes.
inline void copyBytes(benchmark::State& state, int scale) {
    const size_t bytes = size_t{screenWidth} * screenHeight * scale * scale * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    FastestCopy fastest;
    for (auto _ : state) {
        fastest.start();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        fastest.stop();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.counters["fastest_ms"] = fastest.ms;
}

// Placing many sprites on a stage, each at a depth of its own in random order.
inline void BM_PlaceSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<BenchWindow>(screenWidth, screenHeight);
        auto sprite = std::make_unique<Picture>(spriteSize, spriteSize, true);
        auto stage = std::make_unique<WindowStage>(screen->window.get(), 0, 0, DirtyMode::MergeUnion, 0);
        uint32_t seed = 99;
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            new ImageNode(stage.get(),
                          NodePosition{toFixed(static_cast<int>(seed >> 23) % 600), toFixed(100),
                                       toFixed(1 + static_cast<int>((seed >> 8) % 100000))},
                          &sprite->image);
        }
        benchmark::DoNotOptimize(stage->firstNode);
        state.PauseTiming();  // tearing down is not placing
        stage.reset();
        sprite.reset();
        screen.reset();
        state.ResumeTiming();
    }
}

inline void BM_Present1to1(benchmark::State& state) { presentWhole(state, 1); }
inline void BM_Memcpy1to1Bytes(benchmark::State& state) { copyBytes(state, 1); }
inline void BM_Present2xStretch(benchmark::State& state) { presentWhole(state, 2); }
inline void BM_Memcpy2xBytes(benchmark::State& state) { copyBytes(state, 2); }

// Prints the console report and then, per frame benchmark, the median frame
// time at each sprite count and the growth exponent (the slope of log time
// against log sprites): over the whole range, and from each count to the next.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    GrowthReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool repeated = run.run_type == Run::RT_Aggregate;
            if (repeated ? run.aggregate_name != "median" && run.aggregate_name != "min" : run.repetitions > 1) {
                continue;
            }
            const bool fastest = run.aggregate_name == "min";
            const std::string& name = run.run_name.function_name;
            const std::string& args = run.run_name.args;
            const double ms = run.GetAdjustedRealTime() * unitToMs(run.time_unit);
            if (name.rfind("BM_Frame", 0) == 0)
                (fastest ? fastestFrames : frames)[name].push_back({std::stod(args), ms});
            else
                (fastest ? fastestSingle : single)[name] = ms;
            if (fastest && run.counters.count("fastest_ms")) quickestCopy[name] = run.counters.at("fastest_ms").value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // The median says what a frame usually costs on this machine now; the
        // fastest run says what the code costs when nothing else gets in the way.
        printTables("median", frames, single);
        printTables("fastest", fastestFrames, fastestSingle);
        const auto quickest = [this](const char* present, const char* baseline) {
            const auto p = quickestCopy.find(present), b = quickestCopy.find(baseline);
            if (p != quickestCopy.end() && b != quickestCopy.end() && b->second > 0) {
                std::printf("%s, quickest single copy: %.4f ms, %.2fx the quickest memcpy of its bytes (%.4f ms)\n",
                            present, p->second, p->second / b->second, b->second);
            }
        };
        quickest("BM_Present1to1", "BM_Memcpy1to1Bytes");
        quickest("BM_Present2xStretch", "BM_Memcpy2xBytes");
    }

private:
    struct Point {
        double sprites;
        double ms;
    };
    static double unitToMs(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1.0;
            default: return 1e3;
        }
    }
    static double fittedSlope(const std::vector<Point>& points) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const Point& p : points) {
            const double x = std::log(p.sprites), y = std::log(p.ms);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double n = static_cast<double>(points.size());
        return (n * sxy - sx * sy) / (n * sxx - sx * sx);
    }
    using FrameTable = std::map<std::string, std::vector<Point>>;
    using SingleTable = std::map<std::string, double>;

    static void printTables(const char* statistic, const FrameTable& frames, const SingleTable& single) {
        if (frames.empty() && single.empty()) return;
        std::printf("\nFrame cost against sprites (%s ms per frame) and growth exponent\n", statistic);
        for (const auto& [name, points] : frames) {
            std::printf("%-22s", name.c_str());
            for (const auto& p : points) std::printf(" %6.0f:%9.4f", p.sprites, p.ms);
            std::printf("\n%-22s fitted slope %.2f; steps", "", fittedSlope(points));
            for (size_t i = 1; i < points.size(); ++i) {
                std::printf(" %.2f", std::log(points[i].ms / points[i - 1].ms) /
                                         std::log(points[i].sprites / points[i - 1].sprites));
            }
            std::printf("\n");
        }
        const auto ratio = [&single](const char* present, const char* baseline) {
            const auto p = single.find(present), b = single.find(baseline);
            if (p != single.end() && b != single.end() && b->second > 0) {
                std::printf("%s: %.4f ms, %.2fx the memcpy of its bytes (%.4f ms)\n", present, p->second,
                            p->second / b->second, b->second);
            }
        };
        ratio("BM_Present1to1", "BM_Memcpy1to1Bytes");
        ratio("BM_Present2xStretch", "BM_Memcpy2xBytes");
        if (const auto place = single.find("BM_PlaceSprites"); place != single.end()) {
            std::printf("Placing 100000 sprites: %.1f ms\n", place->second);
        }
    }

    FrameTable frames, fastestFrames;
    SingleTable single, fastestSingle, quickestCopy;
};

inline double fastestOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

inline void registerAll() {
    for (auto* frame : {&BM_FrameFullRedraw, &BM_FrameMergeUnion, &BM_FrameMergeSplit}) {
        const char* name = frame == &BM_FrameFullRedraw   ? "BM_FrameFullRedraw"
                           : frame == &BM_FrameMergeUnion ? "BM_FrameMergeUnion"
                                                          : "BM_FrameMergeSplit";
        benchmark::RegisterBenchmark(name, frame)
            ->Arg(10)
            ->Arg(30)
            ->Arg(100)
            ->Arg(300)
            ->Arg(1000)
            ->Arg(3000)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics("min", fastestOf);
    }
    benchmark::RegisterBenchmark("BM_PlaceSprites", &BM_PlaceSprites)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    const std::pair<const char*, void (*)(benchmark::State&)> presents[] = {
        {"BM_Present1to1", &BM_Present1to1},
        {"BM_Memcpy1to1Bytes", &BM_Memcpy1to1Bytes},
        {"BM_Present2xStretch", &BM_Present2xStretch},
        {"BM_Memcpy2xBytes", &BM_Memcpy2xBytes},
    };
    for (const auto& [name, function] : presents) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics("min", fastestOf);
    }
}

inline int runAll(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace scenescale
