// Rotated draws: the canvas rows of the turned image's bounding box, each cut
// once to the columns whose centres map inside the image, then sampled by
// stepping the source position in 32.32 fixed point. Canvas8 stores the bytes
// itself; other surfaces get each row as a one-row transparent image.
#include "graphics/canvas/rotated_draw.h"

#include <algorithm>
#include <cmath>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/turn_vectors.h"

namespace graphics {

namespace {

__extension__ typedef __int128 Wide;

constexpr int fractionBits = 32;
constexpr int32_t chunkPixels = 1024;

// Of k = 0 .. n - 1, those with 0 <= start + k * step <= last: from enter to
// leave - 1.
void insideRange(int64_t start, int64_t step, int32_t n, int64_t last, int32_t& enter, int32_t& leave) {
    int64_t lo = 0;
    int64_t hi = n;  // one past
    if (step == 0) {
        if (start < 0 || start > last) hi = 0;
    } else if (step > 0) {
        if (start < 0) lo = (-start + step - 1) / step;
        hi = start > last ? 0 : (last - start) / step + 1;
    } else {
        if (start > last) lo = (start - last + (-step) - 1) / -step;
        hi = start < 0 ? 0 : start / -step + 1;
    }
    enter = static_cast<int32_t>(std::clamp<int64_t>(lo, 0, n));
    leave = static_cast<int32_t>(std::clamp<int64_t>(hi, enter, n));
}

void drawRotated(Canvas& canvas, const Rect& area, const RasterImage& image, int32_t x, int32_t y, Fixed degrees,
                 int32_t scale) {
    if (image.format != PixelFormat::Indexed8 || image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
        scale < 1 || scale > 65536) {
        return;
    }
    // Source pixels per canvas pixel, as cosine and sine times 2^32.
    const auto unit = static_cast<int64_t>(std::llround(std::ldexp(256.0 / scale, fractionBits)));
    const TurnVector turn = turnVector(degrees, unit);
    const int64_t c = turn.x;
    const int64_t s = turn.y;

    // The turned image's corners on the canvas bound the rows and columns.
    const double size = scale / 256.0;
    const double cosine = static_cast<double>(c) / unit;
    const double sine = static_cast<double>(s) / unit;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    const double cornerA[2] = {-static_cast<double>(image.hotX), static_cast<double>(image.width - image.hotX)};
    const double cornerB[2] = {-static_cast<double>(image.hotY), static_cast<double>(image.height - image.hotY)};
    for (int i = 0; i < 4; ++i) {
        const double a = cornerA[i & 1];
        const double b = cornerB[i >> 1];
        const double u = size * (a * cosine + b * sine);
        const double v = size * (-a * sine + b * cosine);
        minX = i == 0 ? u : std::min(minX, u);
        maxX = i == 0 ? u : std::max(maxX, u);
        minY = i == 0 ? v : std::min(minY, v);
        maxY = i == 0 ? v : std::max(maxY, v);
    }
    const int64_t left = std::max<int64_t>(area.left, x + static_cast<int64_t>(std::floor(minX)) - 1);
    const int64_t right = std::min<int64_t>(area.right, x + static_cast<int64_t>(std::ceil(maxX)) + 1);
    const int64_t top = std::max<int64_t>(area.top, y + static_cast<int64_t>(std::floor(minY)) - 1);
    const int64_t bottom = std::min<int64_t>(area.bottom, y + static_cast<int64_t>(std::ceil(maxY)) + 1);
    if (left >= right || top >= bottom) return;
    const auto n = static_cast<int32_t>(right - left);

    const int64_t lastA = (int64_t{image.width} << fractionBits) - 1;
    const int64_t lastB = (int64_t{image.height} << fractionBits) - 1;
    const int64_t hotA = int64_t{image.hotX} << fractionBits;
    const int64_t hotB = int64_t{image.hotY} << fractionBits;
    Canvas8* direct = dynamic_cast<Canvas8*>(&canvas);
    uint8_t samples[chunkPixels];
    // Sprite-sized images get a table of row starts, which saves a
    // multiplication per pixel.
    constexpr int tableRows = 256;
    const uint8_t* rowStart[tableRows];
    const bool tabled = image.height <= tableRows;
    if (tabled) {
        for (int i = 0; i < image.height; ++i) rowStart[i] = image.pixels + static_cast<intptr_t>(i) * image.pitch;
    }

    for (int64_t row = top; row < bottom; ++row) {
        // The centre of (left, row) from (x, y), in halves: u = (2 left + 1 - 2 x) / 2.
        const Wide u2 = 2 * (left - x) + 1;
        const Wide v2 = 2 * (row - y) + 1;
        const auto a0 = static_cast<int64_t>((u2 * c - v2 * s) >> 1) + hotA;
        const auto b0 = static_cast<int64_t>((u2 * s + v2 * c) >> 1) + hotB;
        // Along the row a moves by c and b by s per canvas pixel.
        int32_t enterA, leaveA, enterB, leaveB;
        insideRange(a0, c, n, lastA, enterA, leaveA);
        insideRange(b0, s, n, lastB, enterB, leaveB);
        const int32_t enter = std::max(enterA, enterB);
        const int32_t leave = std::min(leaveA, leaveB);
        if (enter >= leave) continue;
        int64_t a = a0 + enter * c;
        int64_t b = b0 + enter * s;
        const uint8_t* const pixels = image.pixels;
        const intptr_t pitch = image.pitch;
        if (direct != nullptr) {
            uint8_t* __restrict target =
                canvas.raster.pixels + static_cast<intptr_t>(row) * canvas.raster.pitch + (left + enter);
            const int32_t count = leave - enter;
            if (tabled) {
                for (int32_t k = 0; k < count; ++k, a += c, b += s) {
                    const uint8_t v = rowStart[b >> fractionBits][a >> fractionBits];
                    if (v != 0) target[k] = v;
                }
            } else {
                for (int32_t k = 0; k < count; ++k, a += c, b += s) {
                    const uint8_t v = pixels[static_cast<intptr_t>(b >> fractionBits) * pitch + (a >> fractionBits)];
                    if (v != 0) target[k] = v;
                }
            }
            continue;
        }
        RasterInfo part(samples, PixelFormat::Indexed8, 1, 1, 1);
        part.palette = image.palette;
        for (int32_t k = enter; k < leave; k += chunkPixels) {
            const int32_t count = std::min(chunkPixels, leave - k);
            for (int32_t i = 0; i < count; ++i, a += c, b += s) {
                samples[i] = pixels[static_cast<intptr_t>(b >> fractionBits) * pitch + (a >> fractionBits)];
            }
            part.width = static_cast<int16_t>(count);
            part.pitch = static_cast<int16_t>(count);
            part.size = count;
            canvas.drawIndexed8(part, static_cast<int32_t>(left + k), static_cast<int32_t>(row));
        }
    }
}

}  // namespace

void drawImageRotated(Canvas& canvas, const RasterImage& image, int32_t x, int32_t y, Fixed degrees, int32_t scale) {
    drawRotated(canvas, Rect{0, 0, canvas.raster.width, canvas.raster.height}, image, x, y, degrees, scale);
}

void drawImageRotatedClipped(Canvas& canvas, const RasterImage& image, int32_t x, int32_t y, Fixed degrees,
                             int32_t scale) {
    drawRotated(canvas, canvas.clip, image, x, y, degrees, scale);
}

}  // namespace graphics
