// Speed of the Canvas8 polygon fills in canvas pixels written per second: a
// flat and a textured quad of about 200 by 200 pixels, turned a little, next
// to memset over the same number of pixels and the generic texture span.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/canvas8_base.h"
#include "graphics/canvas/polygon.h"

namespace {

using namespace graphics;

constexpr int canvasWidth = 512;
constexpr int canvasHeight = 384;
constexpr int textureSize = 64;

// An indexed surface with only the pixel primitives, so spans take the generic path.
class GenericCanvas8 : public Canvas8Base {
public:
    using Canvas8Base::Canvas8Base;
    void plot(int32_t x, int32_t y) override { raster.pixels[y * raster.pitch + x] = color; }
    void putPixelIndex(int32_t x, int32_t y, uint8_t index) override { raster.pixels[y * raster.pitch + x] = index; }
    uint8_t getPixelIndex(int32_t x, int32_t y) override { return raster.pixels[y * raster.pitch + x]; }
};

struct Scene {
    std::vector<uint8_t> canvasPixels = std::vector<uint8_t>(canvasWidth * canvasHeight, 0);
    RasterInfo canvasInfo{canvasPixels.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight};
    std::vector<uint8_t> texels = std::vector<uint8_t>(textureSize * textureSize);
    RasterInfo texture{texels.data(), PixelFormat::Indexed8, 0, textureSize, textureSize};
    ScreenPoint points[4];
    TexCoord texCoords[4] = {{0, 0}, {0, 255}, {255, 255}, {255, 0}};
    Polygon quad;
    int64_t pixelsPerFill = 0;

    Scene() {
        for (int i = 0; i < textureSize * textureSize; ++i)
            texels[static_cast<size_t>(i)] = static_cast<uint8_t>(16 + (i * 7) % 200);
        // 200 by 200 turned by 0.1 radians about the canvas centre, corners anticlockwise.
        const double offsets[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        const double angle = 0.1;
        for (int k = 0; k < 4; ++k) {
            const double x = offsets[k][0] * 100, y = offsets[k][1] * 100;
            points[k] = ScreenPoint{static_cast<Fixed>((256 + x * std::cos(angle) - y * std::sin(angle)) * 256),
                                    static_cast<Fixed>((192 + x * std::sin(angle) + y * std::cos(angle)) * 256)};
            quad.corners[k] = static_cast<uint8_t>(k);
        }
        quad.cornerCount = 4;
        quad.vertices = points;
        quad.texCoords = texCoords;
        quad.texture = &texture;
        quad.color = 77;
        Canvas8 canvas(canvasInfo);
        canvas.fillPolygon(quad);
        for (uint8_t p : canvasPixels) pixelsPerFill += p == 77;
        std::memset(canvasPixels.data(), 0, canvasPixels.size());
    }
};

void countPixels(benchmark::State& state, int64_t perIteration) {
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(perIteration) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// The baseline: the same number of bytes stored by memset, 200 rows of a row's share.
void BM_MemsetSameArea(benchmark::State& state) {
    Scene scene;
    const int rows = 200;
    const size_t rowBytes = static_cast<size_t>(scene.pixelsPerFill / rows);
    for (auto _ : state) {
        for (int y = 0; y < rows; ++y)
            std::memset(scene.canvasPixels.data() + (92 + y) * canvasWidth + 156, 77, rowBytes);
        benchmark::ClobberMemory();
    }
    countPixels(state, static_cast<int64_t>(rowBytes) * rows);
}
BENCHMARK(BM_MemsetSameArea);

// Fills the quad over and over on a Surface over the scene's canvas.
template <typename Surface, typename Fill>
void fillQuadLoop(benchmark::State& state, Fill fill) {
    Scene scene;
    Surface canvas(scene.canvasInfo);
    for (auto _ : state) {
        fill(canvas, scene.quad);
        benchmark::ClobberMemory();
    }
    countPixels(state, scene.pixelsPerFill);
}

constexpr auto flatFill = [](auto& canvas, auto& quad) { canvas.fillPolygon(quad); };
constexpr auto texturedFill = [](auto& canvas, auto& quad) { canvas.fillTexturedPolygon(quad); };

void BM_FlatQuadCanvas8(benchmark::State& state) { fillQuadLoop<Canvas8>(state, flatFill); }
BENCHMARK(BM_FlatQuadCanvas8);

void BM_TexturedQuadCanvas8(benchmark::State& state) { fillQuadLoop<Canvas8>(state, texturedFill); }
BENCHMARK(BM_TexturedQuadCanvas8);

void BM_TexturedQuadGeneric(benchmark::State& state) { fillQuadLoop<GenericCanvas8>(state, texturedFill); }
BENCHMARK(BM_TexturedQuadGeneric);

// A texture span that runs off the texture on both sides: cut into held and
// free runs once, then the same loop.
void BM_TextureSpanPastTheEdgesCanvas8(benchmark::State& state) {
    Scene scene;
    Canvas8 canvas(scene.canvasInfo);
    for (auto _ : state) {
        TexCoord at{-40 * 256, 10 * 256};
        canvas.textureSpan(10, 0, 200, scene.texture, at, TexCoord{100, 37});
        benchmark::ClobberMemory();
    }
    countPixels(state, 200);
}
BENCHMARK(BM_TextureSpanPastTheEdgesCanvas8);

}  // namespace

BENCHMARK_MAIN();
