// Speed of the Canvas8 direct paths on a 640 by 480 surface, each against the
// plain memory operation it should come close to where one exists.
#include "graphics/canvas/canvas8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/fixtures/sprites.h"

namespace {

using graphics::Canvas8;
using graphics::PixelFormat;
using graphics::RasterInfo;
using graphics::Rect;

// Each benchmark builds its own Surface, repeats one drawing call, and hands its pixel count to
// countPixels, which stores a rate counter. RatioReporter picks up that counter and the time as
// runs are reported, and main prints its summary after the last run. Benchmark function names and
// the counter name link these parts, so renaming one means changing the reporter as well.
constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
constexpr int spriteSize = 64;

// The members initialise in this order: info points into bytes and canvas is built from info, so
// neither may move ahead of what it uses.
struct Surface {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(canvasWidth * canvasHeight, 0);
    RasterInfo info{bytes.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight};
    Canvas8 canvas{info};
};

// A 64 by 64 sprite with about 40% zero pixels in blobs, as an Indexed8 image
// and packed the way the animation writer packs it (zeros always in fill runs).
struct Sprite {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> packed;

    Sprite() {
        // The fixed seed gives each benchmark the same sprite, so opaque, transparent and packed
        // drawing work on equal pixels.
        std::mt19937 rng(64);
        pixels = benchfixtures::makeBlobSprite(rng, spriteSize);
        packed = benchfixtures::packRunPacked8(pixels, spriteSize, spriteSize);
    }

    RasterInfo image(bool transparent) {
        return RasterInfo(pixels.data(), PixelFormat::Indexed8, transparent ? 1 : 0, spriteSize, spriteSize);
    }
    RasterInfo packedImage() {
        // This constructor takes no pixel pointer, so the remaining fields are set by hand. size
        // is the packed length, which width and height cannot tell. The raster points into packed,
        // so the Sprite must outlive it.
        RasterInfo info(PixelFormat::RunPacked8, spriteSize, spriteSize);
        info.pixels = packed.data();
        info.transparent = 1;
        info.size = static_cast<int32_t>(packed.size());
        return info;
    }
};

// Call it after the timed loop, when iterations() holds the full count. kIsRate makes the library
// divide by the elapsed time, so only the scaling to millions is done here.
void countPixels(benchmark::State& state, double pixelsPerIteration) {
    state.counters["Mpixel/s"] = benchmark::Counter(pixelsPerIteration * static_cast<double>(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
}

void MemsetFullCanvas(benchmark::State& state) {
    Surface s;
    for (auto _ : state) {
        std::memset(s.bytes.data(), 9, s.bytes.size());
        benchmark::ClobberMemory();
    }
    countPixels(state, canvasWidth * canvasHeight);
}
BENCHMARK(MemsetFullCanvas);

void FillRectFullCanvas(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    for (auto _ : state) {
        s.canvas.fillRect(Rect{0, 0, canvasWidth, canvasHeight});
        benchmark::ClobberMemory();
    }
    countPixels(state, canvasWidth * canvasHeight);
}
BENCHMARK(FillRectFullCanvas);

void FillRect100(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    for (auto _ : state) {
        s.canvas.fillRect(Rect{270, 190, 370, 290});
        benchmark::ClobberMemory();
    }
    // The right and bottom edges of a Rect are not part of it: 270 to 370 counts as 100 columns.
    countPixels(state, 100 * 100);
}
BENCHMARK(FillRect100);

void MemcpySpriteRows(benchmark::State& state) {
    Surface s;
    Sprite sprite;
    // Read at run time, as the canvas reads the image's width, so the copies
    // are not specialised for a known size.
    volatile size_t runtimeWidth = spriteSize;
    const size_t width = runtimeWidth;
    for (auto _ : state) {
        // Pixel (300, 200), at offset 200 * 640 + 300 = 128300, the same place the sprite
        // benchmarks draw to.
        uint8_t* target = &s.bytes[200 * canvasWidth + 300];
        const uint8_t* source = sprite.pixels.data();
        for (int i = 0; i < spriteSize; ++i, target += canvasWidth, source += spriteSize) {
            std::memcpy(target, source, width);
        }
        benchmark::ClobberMemory();
    }
    countPixels(state, spriteSize * spriteSize);
}
BENCHMARK(MemcpySpriteRows);

void DrawOpaqueSprite(benchmark::State& state) {
    Surface s;
    Sprite sprite;
    const RasterInfo image = sprite.image(false);
    for (auto _ : state) {
        s.canvas.drawIndexed8(image, 300, 200);
        benchmark::ClobberMemory();
    }
    countPixels(state, spriteSize * spriteSize);
}
BENCHMARK(DrawOpaqueSprite);

void DrawTransparentSprite(benchmark::State& state) {
    Surface s;
    Sprite sprite;
    const RasterInfo image = sprite.image(true);
    for (auto _ : state) {
        s.canvas.drawIndexed8(image, 300, 200);
        benchmark::ClobberMemory();
    }
    // Counts all 4096 pixels of the sprite, the transparent zeros included, so the rate compares
    // with the opaque one.
    countPixels(state, spriteSize * spriteSize);
}
BENCHMARK(DrawTransparentSprite);

void DrawPackedSprite(benchmark::State& state) {
    Surface s;
    Sprite sprite;
    const RasterInfo image = sprite.packedImage();
    for (auto _ : state) {
        s.canvas.drawRunPacked8(image, 300, 200);
        benchmark::ClobberMemory();
    }
    countPixels(state, spriteSize * spriteSize);
}
BENCHMARK(DrawPackedSprite);

// Half the sprite hangs over the right edge: every row is unpacked into the
// row buffer and its visible half drawn.
void DrawPackedSpriteClipped(benchmark::State& state) {
    Surface s;
    Sprite sprite;
    const RasterInfo image = sprite.packedImage();
    for (auto _ : state) {
        // The left edge is at 640 - 32 = 608, so 32 of the 64 columns are visible, and only those
        // 32 * 64 = 2048 pixels are counted.
        s.canvas.drawRunPacked8Clipped(image, canvasWidth - spriteSize / 2, 200);
        benchmark::ClobberMemory();
    }
    countPixels(state, spriteSize / 2 * spriteSize);
}
BENCHMARK(DrawPackedSpriteClipped);

void ThousandLines(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    std::mt19937 rng(1000);
    // Coordinates are in 1/256 pixel: the largest, 640 * 256 - 1 = 163839, still lies in column
    // 639. Four values make a line, so 4000 ends give 1000 lines, drawn up ahead to keep the
    // random numbers out of the timing.
    std::uniform_int_distribution<int32_t> x(0, canvasWidth * 256 - 1);
    std::uniform_int_distribution<int32_t> y(0, canvasHeight * 256 - 1);
    std::vector<graphics::Fixed> ends(4000);
    double pixels = 0;
    for (size_t i = 0; i < ends.size(); i += 4) {
        ends[i] = x(rng);
        ends[i + 1] = y(rng);
        ends[i + 2] = x(rng);
        ends[i + 3] = y(rng);
        // A line counts one pixel per step along its longer axis, plus the first. With differences
        // of 2560 and 1024 that is 2560 / 256 + 1 = 11.
        pixels += std::max(std::abs(ends[i + 2] - ends[i]), std::abs(ends[i + 3] - ends[i + 1])) / 256 + 1;
    }
    for (auto _ : state) {
        for (size_t i = 0; i < ends.size(); i += 4) s.canvas.line(ends[i], ends[i + 1], ends[i + 2], ends[i + 3]);
        benchmark::ClobberMemory();
    }
    countPixels(state, pixels);
}
BENCHMARK(ThousandLines);

// The console report, then a summary: each benchmark in Mpixel/s and, where it
// has one, its time as a ratio to the baseline measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the median stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.function_name;
            Result& r = results[name];
            // Once a median is stored, single runs no longer replace it, whichever order they
            // arrive in.
            if (r.fromMedian && !median) continue;
            r.fromMedian = median;
            r.time = run.GetAdjustedRealTime();
            const auto rate = run.counters.find("Mpixel/s");
            if (rate != run.counters.end()) r.mpixelsPerSecond = rate->second.value;
            // The map sorts by name, so order keeps the sequence of first appearance for the
            // summary. A name gets here only after its entry in results exists, which is what lets
            // printSummary use at() without a check.
            if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        // Both sides must match the function names of registered benchmarks. A benchmark absent
        // from this table is printed without a ratio.
        const std::map<std::string, std::string> baselineOf = {
            {"FillRectFullCanvas", "MemsetFullCanvas"},
            {"DrawOpaqueSprite", "MemcpySpriteRows"},
        };
        std::printf("\n%-26s %12s  %s\n", "Benchmark", "Mpixel/s", "time / baseline");
        for (const std::string& name : order) {
            const Result& r = results.at(name);
            std::printf("%-26s %12.0f", name.c_str(), r.mpixelsPerSecond);
            const auto baseline = baselineOf.find(name);
            // A filter on the command line can leave the baseline out, so its result is looked for
            // before at(). With times of 30 and 20 the ratio prints as 1.50.
            if (baseline != baselineOf.end() && results.count(baseline->second) != 0) {
                std::printf("  %.2f of %s", r.time / results.at(baseline->second).time, baseline->second.c_str());
            }
            std::printf("\n");
        }
    }

private:
    struct Result {
        double time = 0;
        double mpixelsPerSecond = 0;
        bool fromMedian = false;
    };
    std::map<std::string, Result> results;
    std::vector<std::string> order;
};

}  // namespace

// BENCHMARK_MAIN would not pass in this reporter or print the summary, so the same steps are
// written out here. The summary has to wait until the runs have filled the reporter.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
