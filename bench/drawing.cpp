// Speed of what a game draws besides pictures, on a 640 by 480 Canvas8: the
// shapes, a flood fill of the whole canvas, flipped and turned sprites, and
// coloured text against text in its glyphs' own colours.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/flipped_draw.h"
#include "graphics/canvas/flood_fill.h"
#include "graphics/canvas/rotated_draw.h"
#include "graphics/canvas/shapes.h"
#include "graphics/text/bitmap_font.h"
#include "graphics/text/coloured_text.h"

namespace {

using namespace graphics;

// Each benchmark makes a fresh zeroed Surface, sets a colour where the call needs one, and repeats
// a single drawing call at a fixed place. Sprite and Text supply the same content on each
// construction, which lets the sprite variants and the two text benchmarks be compared. Apart from
// the flood fill, which adds a pixel rate, they report time alone.
constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
constexpr int spriteSize = 64;

struct Surface {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(canvasWidth * canvasHeight, 0);
    RasterInfo info{bytes.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight};
    Canvas8 canvas{info};
};

// A 64 x 64 sprite with about 40 % zeros in blobs, its hot spot in the middle.
struct Sprite {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(spriteSize * spriteSize);
    // The image takes its pointer before the constructor fills the pixels, so bytes may be written
    // in place but not resized.
    RasterImage image{RasterInfo(bytes.data(), PixelFormat::Indexed8, 1, spriteSize, spriteSize)};
    Sprite() {
        std::mt19937 rng(64);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            // About 4 blocks in 10 are zero, and the others draw from 1 to 255, so zeros occur
            // only as holes. Blocks are 4 pixels long and 64 is a multiple of 4, so none crosses
            // into the next row.
            const uint8_t v = rng() % 10 < 4 ? 0 : static_cast<uint8_t>(1 + rng() % 255);
            for (size_t k = i; k < i + 4; ++k) bytes[k] = v;
        }
        image.hotX = image.hotY = spriteSize / 2;
    }
};

void FilledCircle(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    const auto radius = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        fillCircle(s.canvas, 320, 240, radius);
        benchmark::ClobberMemory();
    }
}
// The largest radius still fits the canvas without clipping: 240 - 230 = 10 and 240 + 230 = 470,
// within 480 rows.
BENCHMARK(FilledCircle)->Arg(10)->Arg(100)->Arg(230);

void CircleOutline(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    for (auto _ : state) {
        drawCircle(s.canvas, 320, 240, 100);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CircleOutline);

void FilledEllipseClipped(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    // The ellipse spans x from 20 to 620 and y from 120 to 360, so this clip cuts its left and
    // right ends but not its top or bottom.
    s.canvas.clip = Rect{100, 100, 540, 380};
    for (auto _ : state) {
        fillEllipseClipped(s.canvas, 320, 240, 300, 120);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilledEllipseClipped);

void FilledTriangle(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    for (auto _ : state) {
        fillTriangle(s.canvas, 100, 50, 540, 200, 250, 430);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilledTriangle);

void FilledRoundedRect(benchmark::State& state) {
    Surface s;
    s.canvas.setColorIndex(9);
    for (auto _ : state) {
        fillRoundedRect(s.canvas, Rect{100, 100, 300, 250}, 20);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilledRoundedRect);

// The whole canvas, alternately in two colours, so that every fill has the
// whole region to paint.
void FloodFillWholeCanvas(benchmark::State& state) {
    Surface s;
    uint8_t colour = 1;
    for (auto _ : state) {
        s.canvas.setColorIndex(colour);
        floodFill(s.canvas, 320, 240);
        // The canvas starts at 0 and is then filled with 1, 2, 1 and so on. With one fixed colour,
        // the second fill would find the region already painted.
        colour = colour == 1 ? 2 : 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * canvasWidth * canvasHeight);
}
BENCHMARK(FloodFillWholeCanvas);

void FlippedSprite(benchmark::State& state) {
    Surface s;
    Sprite sprite;
    for (auto _ : state) {
        drawImageFlipped(s.canvas, sprite.image, 300, 200, static_cast<Flip>(state.range(0)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FlippedSprite)->Arg(1)->Arg(2)->Arg(3);

void RotatedSprite(benchmark::State& state) {
    Surface s;
    Sprite sprite;
    // Angles are passed in 1/256 degree: 30 becomes 7680.
    const auto degrees = static_cast<Fixed>(state.range(0) * 256);
    for (auto _ : state) {
        drawImageRotated(s.canvas, sprite.image, 332, 232, degrees, 256);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RotatedSprite)->Arg(30)->Arg(90);

// error stands before font because the font's constructor is given it, and members initialise in
// the order they are declared.
struct Text {
    ErrorCode error = ErrorCode::Ok;
    BitmapFont font{BuiltinFont::Fixed8x8, error};
    std::string text;
    Text() {
        for (int l = 0; l < 10; ++l) {
            // Yields codes 33 to 126, printable and without spaces: l = 1 and k = 5 give 33 + 72 =
            // 105, the letter i. Since 13 and 94 share no factor, the 60 characters of a line all
            // differ.
            for (int k = 0; k < 60; ++k) text += static_cast<char>(33 + (l * 7 + k * 13) % 94);
            text += '\n';
        }
    }
};

void TextOwnColours(benchmark::State& state) {
    Surface s;
    Text t;
    for (auto _ : state) {
        s.canvas.drawText(t.text.c_str(), t.font, 16, 40);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TextOwnColours);

void TextColoured(benchmark::State& state) {
    Surface s;
    Text t;
    // The one difference in setup from TextOwnColours, which sets no colour; text, font and
    // position are equal, so the times show what colouring costs.
    s.canvas.setColorIndex(15);
    for (auto _ : state) {
        drawTextColored(s.canvas, t.text.c_str(), t.font, 16, 40);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TextColoured);

}  // namespace

BENCHMARK_MAIN();
