// Speed of the Canvas8 remapped, blended and scaled draws, in canvas pixels
// written per second, next to a plain drawIndexed8 of the same sprite.
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/core/palette.h"

namespace {

using namespace graphics;

// The sizes keep the draws inside the canvas: a sprite placed at 100, 100 ends at 228, and at 230
// percent its side is 294 against a height of 480. The pixel counts reported below rely on that,
// as they take no account of clipping.
constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
constexpr int spriteSize = 128;

// A 640 by 480 window surface, a 128 by 128 sprite (a disc with noisy colour
// and runs of transparent zeros around it, as game sprites look), its packed
// form, a remap table and a blend set with a table for every value.
struct Scene {
    // The initialisers run in declaration order: canvasInfo takes the address of the bytes in
    // canvasPixels and canvas is built from canvasInfo, so these three members must stay in this
    // order and the vector must not be resized.
    std::vector<uint8_t> canvasPixels = std::vector<uint8_t>(canvasWidth * canvasHeight, 17);
    RasterInfo canvasInfo{canvasPixels.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight};
    Canvas8 canvas{canvasInfo};
    std::vector<uint8_t> spritePixels = std::vector<uint8_t>(spriteSize * spriteSize);
    std::vector<uint8_t> packedPixels;
    uint8_t table[256] = {};
    ColorRemapSet set;

    // The fixed seed gives the same sprite on every run, so results can be compared.
    Scene() {
        std::mt19937 random(1);
        const int r = spriteSize / 2;
        for (int y = 0; y < spriteSize; ++y) {
            for (int x = 0; x < spriteSize; ++x) {
                const int dx = x - r, dy = y - r;
                // Pixels inside get 1 plus a remainder below 255, thus 1 to 255, which leaves zero
                // to the outside alone. The random bit can split a group of four into shorter
                // runs.
                const bool inside = dx * dx + dy * dy < r * r;
                // Runs of four equal pixels, so the packed form holds fills and literals.
                spritePixels[static_cast<size_t>(y * spriteSize + x)] =
                    inside ? static_cast<uint8_t>(1 + ((x / 4 + y) * 37 + random() % 2) % 255) : 0;
            }
        }
        // Packing reads spritePixels, so it has to follow the loop that fills them.
        packedPixels = pack();
        for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
        // Value 0 gets no table of its own here. The others average the two indices, so table 100
        // maps 50 to 75, and the largest sum, 510, halves to 255 and still fits a byte.
        for (int v = 1; v < 256; ++v) {
            set.ensureOwnTable(v);
            for (int t = 0; t < 256; ++t) set.ownTable(v)[t] = static_cast<uint8_t>((v + t) / 2);
        }
    }

    RasterInfo sprite(uint8_t transparent) {
        return RasterInfo(spritePixels.data(), PixelFormat::Indexed8, transparent, spriteSize, spriteSize);
    }

    // Size, transparent flag and dimensions describe the same sprite, but the byte count must be
    // given separately because packed rows vary in length.
    RasterInfo packed(uint8_t transparent) {
        RasterInfo info = sprite(transparent);
        info.pixels = packedPixels.data();
        info.format = PixelFormat::RunPacked8;
        info.size = static_cast<int32_t>(packedPixels.size());
        return info;
    }

    // Each row is packed on its own, so no run crosses a row end. The top row is 128 zeros: the
    // fill stops at 127 and gives 127, 0, then the last pixel becomes the literal 0x81, 0.
    std::vector<uint8_t> pack() const {
        std::vector<uint8_t> out;
        for (int y = 0; y < spriteSize; ++y) {
            const uint8_t* row = spritePixels.data() + y * spriteSize;
            for (int x = 0; x < spriteSize;) {
                int same = 1;
                while (x + same < spriteSize && same < 127 && row[x + same] == row[x]) ++same;
                if (same >= 3) {
                    out.push_back(static_cast<uint8_t>(same));
                    out.push_back(row[x]);
                    x += same;
                    continue;
                }
                // Starting at one guarantees progress. The scan stops at a pixel equal to the one
                // before it, so 5 7 7 7 7 becomes a literal of 5 7 and then a fill of three 7s.
                int count = 1;
                while (x + count < spriteSize && count < 127 && row[x + count] != row[x + count - 1]) ++count;
                // Counts stay within 127, which leaves the top bit free to tell literals from
                // fills.
                out.push_back(static_cast<uint8_t>(0x80 | count));
                out.insert(out.end(), row + x, row + x + count);
                x += count;
            }
        }
        // Zero can end the data because fills start at 3 and literals at 0x81.
        out.push_back(0);
        return out;
    }
};

// Built on the first call, which the benchmarks make before their timed loop. They all share one
// canvas, and it is not cleared between draws.
Scene& scene() {
    static Scene instance;
    return instance;
}

void countPixels(benchmark::State& state, int64_t perDraw) {
    // Call this after the loop, when the iteration count is final. The rate flag divides by the
    // elapsed time: 1000 draws of 16384 pixels count as 16.384 million before that division.
    state.counters["Mpixel/s"] = benchmark::Counter(
        static_cast<double>(perDraw) * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// A target rectangle of the sprite scaled by percent, centred on the canvas.
Rect scaledTarget(int percent) {
    // Integer division rounds down: 230 percent gives side 294 at left 173, top 93, and 40 percent
    // gives side 51 at left 294, top 214.
    const int side = spriteSize * percent / 100;
    const int left = (canvasWidth - side) / 2;
    const int top = (canvasHeight - side) / 2;
    return Rect{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + side),
                static_cast<int16_t>(top + side)};
}

// Argument 0: the transparent flag of the sprite.
void BM_DrawIndexed8(benchmark::State& state) {
    Scene& s = scene();
    const RasterInfo sprite = s.sprite(static_cast<uint8_t>(state.range(0)));
    for (auto _ : state) {
        s.canvas.drawIndexed8(sprite, 100, 100);
        benchmark::ClobberMemory();
    }
    // The whole square is counted, transparent pixels included, so both flag settings are measured
    // on the same scale.
    countPixels(state, spriteSize * spriteSize);
}
BENCHMARK(BM_DrawIndexed8)->Arg(0)->Arg(1);

void BM_DrawImageRemapped(benchmark::State& state) {
    Scene& s = scene();
    const RasterInfo sprite = s.sprite(static_cast<uint8_t>(state.range(0)));
    for (auto _ : state) {
        s.canvas.drawImageRemapped(sprite, 100, 100, s.table);
        benchmark::ClobberMemory();
    }
    countPixels(state, spriteSize * spriteSize);
}
BENCHMARK(BM_DrawImageRemapped)->Arg(0)->Arg(1);

void BM_DrawImageBlended(benchmark::State& state) {
    Scene& s = scene();
    const RasterInfo sprite = s.sprite(static_cast<uint8_t>(state.range(0)));
    for (auto _ : state) {
        s.canvas.drawImageBlended(sprite, 100, 100, s.set);
        benchmark::ClobberMemory();
    }
    countPixels(state, spriteSize * spriteSize);
}
BENCHMARK(BM_DrawImageBlended)->Arg(0)->Arg(1);

// Arguments: transparent flag, scale in percent (230 up, 40 down).
void BM_DrawImageScaled(benchmark::State& state) {
    Scene& s = scene();
    const RasterInfo sprite = s.sprite(static_cast<uint8_t>(state.range(0)));
    const Rect target = scaledTarget(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        s.canvas.drawImageScaled(sprite, target);
        benchmark::ClobberMemory();
    }
    // Counts target pixels, not source pixels: 86436 at 230 percent and 2601 at 40.
    countPixels(state, int64_t{target.width()} * target.height());
}
BENCHMARK(BM_DrawImageScaled)->Args({0, 230})->Args({1, 230})->Args({0, 40})->Args({1, 40});

void BM_DrawImageScaledRemapped(benchmark::State& state) {
    Scene& s = scene();
    // The transparent flag is fixed at 1 here, so argument 0 is the scale.
    const RasterInfo sprite = s.sprite(1);
    const Rect target = scaledTarget(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.canvas.drawImageScaledRemapped(sprite, target, s.table);
        benchmark::ClobberMemory();
    }
    countPixels(state, int64_t{target.width()} * target.height());
}
BENCHMARK(BM_DrawImageScaledRemapped)->Arg(230)->Arg(40);

void BM_DrawImageScaledBlended(benchmark::State& state) {
    Scene& s = scene();
    const RasterInfo sprite = s.sprite(1);
    const Rect target = scaledTarget(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.canvas.drawImageScaledBlended(sprite, target, s.set);
        benchmark::ClobberMemory();
    }
    countPixels(state, int64_t{target.width()} * target.height());
}
BENCHMARK(BM_DrawImageScaledBlended)->Arg(230)->Arg(40);

// The packed sprite: each source row is unpacked once however many canvas rows it covers.
void BM_DrawImageScaledPacked(benchmark::State& state) {
    Scene& s = scene();
    const RasterInfo sprite = s.packed(1);
    const Rect target = scaledTarget(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.canvas.drawImageScaled(sprite, target);
        benchmark::ClobberMemory();
    }
    countPixels(state, int64_t{target.width()} * target.height());
}
BENCHMARK(BM_DrawImageScaledPacked)->Arg(230)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
