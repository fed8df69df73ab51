// Canvas16 and Canvas24: the direct fills, image draws and spans against the
// generic forms of the same operations (a surface that has only the pixel
// primitives), with memset/memcpy of the same bytes as the floor.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/canvas/canvas16.h"
#include "graphics/canvas/canvas24.h"
#include "graphics/core/palette.h"

namespace {

using graphics::Canvas;
using graphics::PixelFormat;
using graphics::RasterInfo;

// At 320 x 200 a target holds 128000 bytes at two bytes a pixel and 192000 at three, and BM_Memset
// and BM_Memcpy touch exactly that many per iteration.
constexpr int width = 320;
constexpr int height = 200;

// Only the three primitives: every other operation runs the generic code.
class Generic16 : public graphics::Canvas16Base {
public:
    using Canvas16Base::Canvas16Base;
    void plot(int32_t x, int32_t y) override { putPixel555(x, y, color); }
    // Stores the low byte first by hand, so the layout does not depend on the host: 0x7C00 becomes
    // 00 7C. Nothing is clipped here; x and y must already lie inside the raster.
    void putPixel555(int32_t x, int32_t y, uint16_t v) override {
        uint8_t* p = raster.pixels + y * raster.pitch + 2 * x;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    uint16_t getPixel555(int32_t x, int32_t y) override {
        const uint8_t* p = raster.pixels + y * raster.pitch + 2 * x;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
};

class Generic24 : public graphics::Canvas24Base {
public:
    using Canvas24Base::Canvas24Base;
    void plot(int32_t x, int32_t y) override {
        // The low byte of color goes first: 0x112233 is stored as 33 22 11.
        const uint8_t bgr[3] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                                static_cast<uint8_t>(color >> 16)};
        putPixelBgr(x, y, bgr);
    }
    void putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) override {
        // Exactly three bytes are copied, because a four-byte store would spill into the next
        // pixel, or past the buffer at the last one.
        std::memcpy(raster.pixels + y * raster.pitch + 3 * x, bgr, 3);
    }
    void getPixelBgr(int32_t x, int32_t y, uint8_t* out) override {
        std::memcpy(out, raster.pixels + y * raster.pitch + 3 * x, 3);
    }
};

// The raster infos point into the vectors and at palette, so the vectors must keep their size and
// the Scene must stay where it was built. canvas is declared last and is therefore destroyed
// first, while its pixels still exist.
struct Scene {
    graphics::Palette palette;
    std::vector<uint8_t> target;
    std::vector<uint8_t> indexed;
    std::vector<uint8_t> native;
    RasterInfo targetInfo, indexedInfo, nativeInfo;
    std::unique_ptr<Canvas> canvas;

    Scene(PixelFormat format, bool generic) {
        graphics::ColourTriple colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0x40};
        palette.setColours(colours, 0, 256);
        const int bytes = graphics::bytesPerPixel(format);
        target.assign(static_cast<size_t>(width * height * bytes), 0);
        targetInfo = RasterInfo(target.data(), format, 0, width, height);
        targetInfo.palette = &palette;
        indexed.resize(width * height);
        uint32_t noise = 1;
        for (auto& b : indexed) {
            // The fixed seed and the wrap at 32 bits give the same picture on every run; the first
            // pixel comes out as 198.
            noise = noise * 1103515245u + 12345u;
            // When the top three bits are all zero, about one time in eight, the pixel is forced
            // to 0, which scatters short holes through the image for the transparent draws.
            b = (noise >> 29) == 0 ? 0 : static_cast<uint8_t>(noise >> 16);
        }
        indexedInfo = RasterInfo(indexed.data(), PixelFormat::Indexed8, 0, width, height);
        // No pixel is 0 here, so a transparent native draw finds no holes to skip.
        native.assign(target.size(), 0x5A);
        nativeInfo = RasterInfo(native.data(), format, 0, width, height);
        if (generic) {
            // Both arms are spelled as the base pointer type because the two classes' raw pointers
            // have no common type for the conditional.
            canvas = format == PixelFormat::Rgb555 ? std::unique_ptr<Canvas>(new Generic16(targetInfo))
                                                   : std::unique_ptr<Canvas>(new Generic24(targetInfo));
        } else {
            canvas.reset(graphics::createCanvas(targetInfo));
        }
        // Set once, outside the timed loops, so BM_FillRect measures the fills alone.
        canvas->setColorIndex(77);
    }
    // Call after the loop, when the iteration count is final. Bytes are those of the target, not
    // the source, so an indexed draw compares directly with BM_Memcpy.
    void count(benchmark::State& state) {
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(target.size()));
        benchmark::DoNotOptimize(target.data());
    }
};

PixelFormat formatOf(const benchmark::State& state) {
    return state.range(0) == 16 ? PixelFormat::Rgb555 : PixelFormat::Bgr24;
}

void BM_FillRect(benchmark::State& state) {
    Scene s(formatOf(state), state.range(1) != 0);
    for (auto _ : state) s.canvas->fillRect(graphics::Rect{0, 0, width, height});
    s.count(state);
}

void BM_Memset(benchmark::State& state) {
    Scene s(formatOf(state), false);
    for (auto _ : state) {
        std::memset(s.target.data(), 0x3C, s.target.size());
        // Makes the compiler treat the stored bytes as read, so repeated identical fills are not
        // dropped.
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_DrawIndexed8(benchmark::State& state) {
    Scene s(formatOf(state), state.range(1) != 0);
    s.indexedInfo.transparent = static_cast<uint8_t>(state.range(2));
    for (auto _ : state) s.canvas->drawIndexed8(s.indexedInfo, 0, 0);
    s.count(state);
}

void BM_DrawNative(benchmark::State& state) {
    Scene s(formatOf(state), state.range(1) != 0);
    s.nativeInfo.transparent = static_cast<uint8_t>(state.range(2));
    for (auto _ : state) s.canvas->drawImage(s.nativeInfo, 0, 0);
    s.count(state);
}

void BM_Memcpy(benchmark::State& state) {
    Scene s(formatOf(state), false);
    for (auto _ : state) {
        std::memcpy(s.target.data(), s.native.data(), s.target.size());
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_DrawScaled(benchmark::State& state) {
    Scene s(formatOf(state), state.range(1) != 0);
    RasterInfo half = s.indexedInfo;
    half.width = width / 2;
    half.height = height / 2;
    // The pitch stays that of the full image, so each step still lands on the next row; the source
    // is its top left 160 x 100 pixels, doubled in both directions.
    half.pitch = width;
    for (auto _ : state) s.canvas->drawImageScaled(half, graphics::Rect{0, 0, width, height});
    s.count(state);
}

// Arguments: depth, generic (1) or direct (0), transparent source.
BENCHMARK(BM_Memset)->Args({16})->Args({24});
BENCHMARK(BM_FillRect)->Args({16, 0})->Args({16, 1})->Args({24, 0})->Args({24, 1});
BENCHMARK(BM_Memcpy)->Args({16})->Args({24});
// Each Args list must supply every range index the function reads, here three.
BENCHMARK(BM_DrawNative)
    ->Args({16, 0, 0})
    ->Args({16, 0, 1})
    ->Args({16, 1, 0})
    ->Args({24, 0, 0})
    ->Args({24, 0, 1})
    ->Args({24, 1, 0});
BENCHMARK(BM_DrawIndexed8)
    ->Args({16, 0, 0})
    ->Args({16, 0, 1})
    ->Args({16, 1, 0})
    ->Args({24, 0, 0})
    ->Args({24, 0, 1})
    ->Args({24, 1, 0});
BENCHMARK(BM_DrawScaled)->Args({16, 0})->Args({16, 1})->Args({24, 0})->Args({24, 1});

}  // namespace

BENCHMARK_MAIN();
