// Canvas8's direct operations against the generic ones of Canvas on the same
// random inputs: both surfaces must end with identical bytes, padding included.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"

namespace palette8_test {
namespace {

using graphics::Canvas;
using graphics::Canvas8;
using graphics::Fixed;
using graphics::Rect;

// Neither 61 nor 47 is a multiple of 2, 4 or 8, so full rows and columns end in a partial group
// for code that works on several pixels at once.
constexpr int width = 61;
constexpr int height = 47;
constexpr int pitch = 64;  // three bytes of padding per row that nothing may touch

// A direct and a generic surface over equal random pixels.
struct Pair {
    // The pixel buffers are declared before the canvases because members are initialised in this
    // order and each canvas is built from its buffer's info.
    Pixels directPixels{PixelFormat::Indexed8, width, height, pitch};
    Pixels genericPixels{PixelFormat::Indexed8, width, height, pitch};
    Canvas8 direct{directPixels.info};
    GenericCanvas8 generic{genericPixels.info};

    explicit Pair(std::mt19937& rng) {
        std::uniform_int_distribution<int> byte(0, 255);
        // Every byte is randomised, padding included, and then copied. A stray write by one
        // surface therefore shows up in the byte comparison unless it happens to store the value
        // already there.
        for (auto& b : directPixels.bytes) b = static_cast<uint8_t>(byte(rng));
        genericPixels.bytes = directPixels.bytes;
    }
    // Runs op twice, first on the direct surface and then on the generic one. Random values must
    // be drawn before the call and captured: drawing them inside op would give the two surfaces
    // different inputs.
    void both(const std::function<void(Canvas&)>& op) {
        op(direct);
        op(generic);
    }
    void setClip(Rect r) { direct.clip = generic.clip = r; }
};

// The fixed seed repeats the same rounds on every run, so a reported round number can be
// reproduced. Each test makes its own Random, which keeps its inputs independent of the other
// tests.
struct Random {
    std::mt19937 rng{0x5EED};
    // Both ends are included, and lo must not exceed hi.
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Never reversed and never outside the surface, but possibly empty: a left of 61 forces a
    // right of 61. This suits the unclipped operations as well as the clip.
    Rect insideRect() {
        const int left = in(0, width), top = in(0, height);
        return Rect{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(in(left, width)),
                    static_cast<int16_t>(in(top, height))};
    }
    // For clipped operations only. The rectangle may lie partly or wholly outside, and since right
    // starts from left - 5 and bottom from top - 5, it may also be reversed by up to five pixels.
    Rect anyRect() {
        const int left = in(-20, width + 10), top = in(-20, height + 10);
        return Rect{static_cast<int16_t>(left), static_cast<int16_t>(top),
                    static_cast<int16_t>(in(left - 5, width + 20)), static_cast<int16_t>(in(top - 5, height + 20))};
    }
};

// An image of the given size with about 40% zero pixels in blobs, its own
// pitch, and the same picture packed (literals without zeros when zeroSplitting).
struct RandomImage {
    Pixels pixels;
    std::vector<uint8_t> packed;
    RandomImage(std::mt19937& rng, int w, int h, bool transparent, bool zeroSplitting)
        : pixels(PixelFormat::Indexed8, w, h, w + 5, 0xCC) {
        const auto rows = randomRows(rng, w, h, 0.4);
        for (int i = 0; i < h; ++i) {
            for (int j = 0; j < w; ++j) pixels.at(j, i) = rows[i][j];
        }
        pixels.info.transparent = transparent;
        packed = packRows(rows, zeroSplitting);
    }
    // Size and transparency come from the unpacked image, so both forms describe the same picture.
    RasterInfo packedInfo() {
        return packedImage(packed, pixels.info.width, pixels.info.height, pixels.info.transparent);
    }
};

constexpr int rounds = 400;

TEST(GenericMatchesDirect, RunsRectanglesAndRemapsAgree) {
    Random r;
    for (int n = 0; n < rounds; ++n) {
        Pair pair(r.rng);
        const uint8_t colour = static_cast<uint8_t>(r.in(0, 255));
        pair.both([&](Canvas& c) { c.setColorIndex(colour); });
        pair.setClip(r.insideRect());
        uint8_t table[256];
        for (auto& t : table) t = static_cast<uint8_t>(r.in(0, 255));
        // The unclipped operations need positions inside the surface, but the run ends a, b and c,
        // d are drawn independently, so about half of the runs come out reversed.
        const int y = r.in(0, height - 1), x = r.in(0, width - 1);
        const int a = r.in(0, width), b = r.in(0, width), c = r.in(0, height), d = r.in(0, height);
        const Rect inside = r.insideRect(), any = r.anyRect(), remapped = r.insideRect();
        const int ay = r.in(-5, height + 5), ax = r.in(-5, width + 5);
        // Used for both axes: -10 to 71 overshoots the width by 10 and the height by 24.
        const int a2 = r.in(-10, width + 10), b2 = r.in(-10, width + 10);
        // The operations pile up on the same pixels and are compared once at the end, so a failure
        // names the round and not the operation. The remap comes last and so works on what the
        // others have drawn.
        pair.both([&](Canvas& s) {
            s.hLine(y, a, b);
            s.vLine(x, c, d);
            s.fillRect(inside);
            s.frameRect(inside);
            s.hLineClipped(ay, a2, b2);
            s.vLineClipped(ax, a2, b2);
            s.fillRectClipped(any);
            s.frameRectClipped(any);
            s.remapRect(remapped, table);
        });
        ASSERT_EQ(pair.directPixels.bytes, pair.genericPixels.bytes) << "round " << n;
    }
}

TEST(GenericMatchesDirect, ImageDrawsAgree) {
    Random r;
    for (int n = 0; n < rounds; ++n) {
        Pair pair(r.rng);
        pair.setClip(r.insideRect());
        const bool transparent = r.in(0, 1) == 1;
        // Without zero splitting literals hold zeros, as packed data from
        // elsewhere may; every path leaves them transparent alike.
        RandomImage image(r.rng, r.in(1, 40), r.in(1, 30), transparent, r.in(0, 1) == 1);
        const int w = image.pixels.info.width, h = image.pixels.info.height;
        // Images are at most 40 by 30 on a 61 by 47 surface, so these ranges are never empty and
        // the unclipped draw always fits.
        const int x = r.in(0, width - w), y = r.in(0, height - h);
        // From entirely past the left or top edge, with a gap of three pixels, to entirely past
        // the right or bottom one.
        const int cx = r.in(-w - 3, width + 3), cy = r.in(-h - 3, height + 3);
        const RasterInfo packed = image.packedInfo();
        pair.both([&](Canvas& s) {
            s.drawIndexed8(image.pixels.info, x, y);
            s.drawIndexed8Clipped(image.pixels.info, cx, cy);
        });
        ASSERT_EQ(pair.directPixels.bytes, pair.genericPixels.bytes) << "unpacked, round " << n;
        pair.both([&](Canvas& s) {
            s.drawRunPacked8(packed, x, y);
            s.drawRunPacked8Clipped(packed, cx, cy);
            s.drawImageClipped(packed, cy, cx);
        });
        ASSERT_EQ(pair.directPixels.bytes, pair.genericPixels.bytes) << "packed, round " << n;
    }
}

// Fractional end points inside the surface for the plain line, anywhere for
// the clipped one; both directions of every slope, diagonals and points.
TEST(GenericMatchesDirect, LinesAgree) {
    Random r;
    for (int n = 0; n < rounds; ++n) {
        Pair pair(r.rng);
        pair.setClip(r.insideRect());
        const uint8_t colour = static_cast<uint8_t>(r.in(0, 255));
        pair.both([&](Canvas& c) { c.setColorIndex(colour); });
        // End points are in 1/256 of a pixel. For the width this gives 0 to 15615, so the integer
        // part is at most 60, the last column.
        auto inside = [&](int extent) { return r.in(0, extent * 256 - 1); };
        const Fixed x1 = inside(width), y1 = inside(height);
        // 1 makes the line vertical, 2 horizontal and 3 a diagonal, whose end is clamped to the
        // surface and may then lose its exact slope; 0 leaves both ends free.
        const int shape = r.in(0, 3);
        // Straight, diagonal and single-point lines as well as any slope.
        const Fixed x2 = shape == 1 ? x1 : inside(width);
        const Fixed y2 = shape == 2   ? y1
                         : shape == 3 ? std::clamp(y1 + (x2 - x1), 0, height * 256 - 1)
                                      : inside(height);
        // In pixels, about -15.6 to 78.1 across and to 62.5 down, so lines may cross the clip,
        // touch it or miss it.
        const Fixed cx1 = r.in(-4000, 20000), cy1 = r.in(-4000, 16000);
        const Fixed cx2 = r.in(-4000, 20000), cy2 = r.in(-4000, 16000);
        pair.both([&](Canvas& c) {
            c.line(x1, y1, x2, y2);
            c.line(x2, y2, x1, y1);
            c.line(x1, y1, x1, y1);
            c.lineClipped(cx1, cy1, cx2, cy2);
        });
        ASSERT_EQ(pair.directPixels.bytes, pair.genericPixels.bytes) << "round " << n;
    }
}

TEST(GenericMatchesDirect, ClippedReadsAgree) {
    Random r;
    for (int n = 0; n < rounds / 4; ++n) {
        Pair pair(r.rng);
        pair.setClip(r.insideRect());
        Pixels fromDirect(PixelFormat::Indexed8, r.in(1, 30), r.in(1, 30), 33, 0xEE);
        Pixels fromGeneric = fromDirect;
        // The copied info still points at the pixels of fromDirect. Without this line both reads
        // would write to one buffer and the comparison would prove nothing.
        fromGeneric.info.pixels = fromGeneric.bytes.data();
        const int x = r.in(-30, width), y = r.in(-30, height);
        pair.direct.readImageClipped(fromDirect.info, x, y);
        pair.generic.readImageClipped(fromGeneric.info, x, y);
        ASSERT_EQ(fromDirect.bytes, fromGeneric.bytes) << "round " << n;
    }
}

}  // namespace
}  // namespace palette8_test
