// Reducing a 640x480 Bgr24 picture to Indexed8: the whole quantiser, and dithering
// alone onto a fixed 6x6x6 cube as the baseline.
#include "graphics/colour/quantiser.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using graphics::ColourTriple;
using graphics::Palette;
using graphics::PixelFormat;
using graphics::RasterInfo;

// Times two ways of turning the same synthetic picture into palette indices. Both benchmarks build
// their input with photoLikePixels before the timed loop, so making the picture is not measured.
// One runs quantiseToIndexed8 and releases its result each time; the other calls ditherToPalette
// with a ready palette and a reused buffer. Both report pixels as items, so their rates compare
// directly.
constexpr int width = 640;
constexpr int height = 480;

// Clamps before converting, since a double outside the range of uint8_t has no defined conversion;
// 258.4 becomes 255 and -3 becomes 0, while fractions inside the range are cut off.
uint8_t component(double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Smooth colour fields with grain, so that nearly every pixel differs.
std::vector<uint8_t> photoLikePixels() {
    std::vector<uint8_t> pixels(width * height * 3);
    // The fixed seed gives both benchmarks the same picture.
    std::mt19937 random(3);
    std::normal_distribution<double> grain(0.0, 6.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = x / double(width), v = y / double(height);
            // Rows are packed at 640 * 3 = 1920 bytes, so x = 2, y = 1 starts at byte 1926.
            uint8_t* p = &pixels[(y * width + x) * 3];
            p[0] = component(90 + 80 * std::sin(9.0 * u * v + 1.0) + grain(random));
            p[1] = component(110 + 90 * std::cos(4.0 * v - 3.0 * u * v) + grain(random));
            p[2] = component(128 + 100 * std::sin(6.0 * u + 2.0 * v) + grain(random));
        }
    }
    return pixels;
}

void BM_QuantiseToIndexed8(benchmark::State& state) {
    std::vector<uint8_t> pixels = photoLikePixels();
    const RasterInfo picture(pixels.data(), PixelFormat::Bgr24, 0, width, height);
    for (auto _ : state) {
        RasterInfo out;
        if (graphics::quantiseToIndexed8(picture, out) != graphics::ErrorCode::Ok) state.SkipWithError("failed");
        benchmark::DoNotOptimize(out.pixels);
        releasePicture(out);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_DitherOntoCube(benchmark::State& state) {
    std::vector<uint8_t> pixels = photoLikePixels();
    const RasterInfo picture(pixels.data(), PixelFormat::Bgr24, 0, width, height);
    Palette cube;
    for (int i = 0; i < 216; ++i) {
        // Counts in base 6 with the first component fastest, and 5 * 51 = 255 reaches full
        // strength. For i = 100 the digits are 4, 4, 2, giving 204, 204, 102 in entry 110. The
        // cube fills entries 10 to 225, the same range passed to ditherToPalette.
        const ColourTriple c{static_cast<uint8_t>(i % 6 * 51), static_cast<uint8_t>(i / 6 % 6 * 51),
                             static_cast<uint8_t>(i / 36 * 51)};
        cube.setColours(&c, 10 + i, 1);
    }
    // Allocated once outside the loop, so this baseline times no allocation of its output.
    std::vector<uint8_t> indices(width * height);
    RasterInfo target(indices.data(), PixelFormat::Indexed8, 0, width, height);
    for (auto _ : state) {
        graphics::ditherToPalette(picture, cube, 10, 216, target);
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

BENCHMARK(BM_QuantiseToIndexed8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DitherOntoCube)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
