// Speed of text drawing on a 640 by 480 Canvas8: the glyph walk of the text
// operations against drawing the same glyphs straight with the image draw.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/canvas/canvas8.h"
#include "graphics/text/bitmap_font.h"

namespace {

using graphics::BitmapFont;
using graphics::Canvas8;
using graphics::PixelFormat;
using graphics::RasterImage;
using graphics::RasterInfo;
using graphics::Rect;

constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
constexpr uint8_t frameColour = 255;
constexpr int glyphWidth = 12;
constexpr int glyphHeight = 16;
constexpr int glyphCount = 64;  // codes 32 to 95

struct Surface {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(canvasWidth * canvasHeight, 0);
    RasterInfo info{bytes.data(), PixelFormat::Indexed8, 0, canvasWidth, canvasHeight};
    Canvas8 canvas{info};
};

// A sheet of framed 12 by 16 cells, 16 to a row, each with about a third of
// its pixels transparent, and the baseline 12 rows down.
struct FontSheet {
    static constexpr int cellStride = glyphWidth + 3;
    static constexpr int rowStride = glyphHeight + 3;
    static constexpr int width = 16 * cellStride + 1;
    static constexpr int height = (glyphCount / 16) * rowStride + 1;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(width * height, 0);
    RasterInfo info{bytes.data(), PixelFormat::Indexed8, 0, width, height};

    FontSheet() {
        for (int k = 0; k < glyphCount; ++k) {
            const int fx = 1 + (k % 16) * cellStride;
            const int fy = 1 + (k / 16) * rowStride;
            for (int i = 0; i < glyphWidth + 2; ++i) at(fx + i, fy) = at(fx + i, fy + glyphHeight + 1) = frameColour;
            for (int j = 0; j < glyphHeight + 2; ++j) at(fx, fy + j) = at(fx + glyphWidth + 1, fy + j) = frameColour;
            for (int j = 0; j < glyphHeight; ++j) {
                for (int i = 0; i < glyphWidth; ++i) {
                    at(fx + 1 + i, fy + 1 + j) = (i * 5 + j * 3 + k) % 3 == 0 ? 0 : static_cast<uint8_t>(1 + k);
                }
            }
            if (k == 0) at(fx + glyphWidth + 1, fy + 1 + 12) = 0;
        }
    }
    uint8_t& at(int x, int y) { return bytes[y * width + x]; }
};

struct Fixture {
    Surface surface;
    FontSheet sheet;
    BitmapFont font{sheet.info, frameColour, 32};
};

// Forty lines of 52 characters, as a page of text would be.
std::string page() {
    std::string text;
    for (int line = 0; line < 40; ++line) {
        for (int c = 0; c < 52; ++c) text += static_cast<char>(33 + (line * 7 + c) % 62);
        text += '\n';
    }
    return text;
}

void drawDirect(Fixture& f, const std::string& text, int x, int y) {
    int pen = x;
    for (const char c : text) {
        if (c == '\n') {
            pen = x;
            y += f.font.lineHeight;
            continue;
        }
        const RasterImage* glyph = f.font.glyphFor(static_cast<uint8_t>(c));
        f.surface.canvas.drawImageClipped(*glyph, pen, y - f.font.baseline);
        pen += glyph->width;
    }
}

// The game's score: five digits inside the clip.
void BM_ScoreDrawTextClipped(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.surface.canvas.drawTextClipped("01234", f.font, 300, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScoreDrawTextClipped);

void BM_ScoreImageDrawsBaseline(benchmark::State& state) {
    Fixture f;
    const std::string score = "01234";
    for (auto _ : state) {
        drawDirect(f, score, 300, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScoreImageDrawsBaseline);

// A whole page, all of it on the canvas.
void BM_PageDrawTextClipped(benchmark::State& state) {
    Fixture f;
    const std::string text = page();
    for (auto _ : state) {
        f.surface.canvas.drawTextClipped(text.c_str(), f.font, 0, 12);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageDrawTextClipped);

void BM_PageImageDrawsBaseline(benchmark::State& state) {
    Fixture f;
    const std::string text = page();
    for (auto _ : state) {
        drawDirect(f, text, 0, 12);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageImageDrawsBaseline);

// The same page redrawn into one dirty rectangle of 64 by 32 in its middle:
// the lines above and below and the glyphs right of the clip are never visited.
void BM_PageIntoSmallClip(benchmark::State& state) {
    Fixture f;
    const std::string text = page();
    f.surface.canvas.clip = Rect{200, 300, 264, 332};
    for (auto _ : state) {
        f.surface.canvas.drawTextClipped(text.c_str(), f.font, 0, 12);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageIntoSmallClip);

void BM_PageIntoSmallClipImageDrawsBaseline(benchmark::State& state) {
    Fixture f;
    const std::string text = page();
    f.surface.canvas.clip = Rect{200, 300, 264, 332};
    for (auto _ : state) {
        drawDirect(f, text, 0, 12);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageIntoSmallClipImageDrawsBaseline);

void BM_MeasurePage(benchmark::State& state) {
    Fixture f;
    const std::string text = page();
    for (auto _ : state) {
        int16_t width = 0;
        int16_t height = 0;
        f.font.measureText(text.c_str(), width, height, 32767);
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_MeasurePage);

}  // namespace

BENCHMARK_MAIN();
