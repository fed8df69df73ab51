// Moving a 640x480 picture's colours into the 236 entries a window owns: the
// whole step (count the used indices, build the table, remap every pixel) and
// its parts, against a copy of the same bytes as the baseline.
#include "graphics/colour/colour_packing.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using graphics::ColourTriple;
using graphics::Palette;
using graphics::PixelFormat;
using graphics::RasterInfo;

constexpr int width = 640;
constexpr int height = 480;

// 230 indices spread over the whole range, static entries included, in runs
// as a drawn picture has them.
std::vector<uint8_t> drawnPixels() {
    std::vector<uint8_t> pixels(width * height);
    std::mt19937 random(9);
    uint8_t value = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (random() % 6 == 0) value = static_cast<uint8_t>((random() % 230) * 255 / 229);
        pixels[i] = value;
    }
    return pixels;
}

void BM_PackPictureColours(benchmark::State& state) {
    const std::vector<uint8_t> original = drawnPixels();
    std::vector<uint8_t> pixels = original;
    Palette palette;
    RasterInfo picture(pixels.data(), PixelFormat::Indexed8, 0, width, height);
    picture.palette = &palette;
    // Each round starts from the unpacked picture: the copy that restores it is
    // timed too, and the copy baseline below says what it costs.
    for (auto _ : state) {
        std::memcpy(pixels.data(), original.data(), pixels.size());
        if (graphics::packIndexedColours(picture, 10, 236) != graphics::ErrorCode::Ok) state.SkipWithError("failed");
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * width * height);
}

void BM_CountUsedIndices(benchmark::State& state) {
    std::vector<uint8_t> pixels = drawnPixels();
    const RasterInfo picture(pixels.data(), PixelFormat::Indexed8, 0, width, height);
    for (auto _ : state) {
        bool used[256];
        benchmark::DoNotOptimize(graphics::usedIndices(picture, used));
    }
    state.SetBytesProcessed(state.iterations() * width * height);
}

void BM_RemapPixels(benchmark::State& state) {
    std::vector<uint8_t> pixels = drawnPixels();
    RasterInfo picture(pixels.data(), PixelFormat::Indexed8, 0, width, height);
    bool used[256];
    graphics::usedIndices(picture, used);
    uint8_t table[256];
    if (!graphics::packingTable(used, 10, 236, table)) state.SkipWithError("does not fit");
    uint8_t back[256];
    for (int i = 0; i < 256; ++i) back[table[i]] = static_cast<uint8_t>(i);
    bool forward = true;
    for (auto _ : state) {
        // Alternating with the inverse table keeps the pixels as they were.
        graphics::remapIndexedPixels(picture, forward ? table : back);
        forward = !forward;
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * width * height);
}

void BM_CopyBaseline(benchmark::State& state) {
    const std::vector<uint8_t> source = drawnPixels();
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * width * height);
}

}  // namespace

BENCHMARK(BM_PackPictureColours);
BENCHMARK(BM_CountUsedIndices);
BENCHMARK(BM_RemapPixels);
BENCHMARK(BM_CopyBaseline);

BENCHMARK_MAIN();
