// Polygon fills row by row, texture spans and their texture edges, and clipped
// fills against the same fills drawn whole.
#include "graphics/canvas/polygon.h"

#include <algorithm>
#include <cmath>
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
using graphics::Polygon;
using graphics::Rect;
using graphics::ScreenPoint;
using graphics::TexCoord;

// Rounds to the nearest 1/256 of a pixel, so px(2.9) is 742 and px(-0.5) is -128.
Fixed px(double pixels) { return static_cast<Fixed>(std::lround(pixels * 256)); }

// A polygon over points the test keeps, corners in the given order.
struct Shape {
    // polygon holds bare pointers into points and, once a test sets them, into texCoords, so the
    // shape must outlive each fill. Moving a Shape keeps them valid, because a moved vector hands
    // over its buffer; a copy's polygon would still point into the original.
    std::vector<ScreenPoint> points;
    std::vector<TexCoord> texCoords;
    Polygon polygon;

    explicit Shape(std::vector<ScreenPoint> corners) : points(std::move(corners)) {
        polygon.cornerCount = static_cast<int16_t>(points.size());
        polygon.vertices = points.data();
        for (size_t k = 0; k < points.size(); ++k) polygon.corners[k] = static_cast<uint8_t>(k);
    }
};

// The columns of each row that hold value, as "row: first-last" lines.
std::string spansOf(Pixels& p, uint8_t value) {
    std::string out;
    for (int y = 0; y < p.info.height; ++y) {
        // first and last are the outermost matches and count is how many there are, so a hole
        // makes count smaller than last - first + 1 and marks the line. A row without the value
        // gives no line, and an empty result means that no pixel holds it.
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < p.info.width; ++x) {
            if (p.at(x, y) != value) continue;
            if (first < 0) first = x;
            last = x;
            ++count;
        }
        if (first < 0) continue;
        out += std::to_string(y) + ": " + std::to_string(first) + "-" + std::to_string(last);
        if (count != last - first + 1) out += " (gaps)";
        out += "\n";
    }
    return out;
}

// The bounds are plain function pointers, so the lambdas passed in cannot capture; both give
// inclusive columns.
std::string expectedSpans(int firstRow, int lastRow, int (*left)(int), int (*right)(int)) {
    std::string out;
    for (int y = firstRow; y <= lastRow; ++y) {
        out += std::to_string(y) + ": " + std::to_string(left(y)) + "-" + std::to_string(right(y)) + "\n";
    }
    return out;
}

TEST(FillPolygon, TriangleRowByRowInBothWindings) {
    struct Case {
        const char* name;
        std::vector<ScreenPoint> corners;
        std::string spans;
    };
    // The apex is at (10, 0) and each edge moves one column per row, so row y covers 10 - y up to
    // but not including 10 + y: row 1 is 9-10 and row 9 is 1-18. Row 0 is empty, and row 10, where
    // the bottom corners lie, is left out.
    const std::string apexDown = expectedSpans(
        1, 9, [](int y) { return 10 - y; }, [](int y) { return 9 + y; });
    const Case cases[] = {
        {"anticlockwise", {{px(10), px(0)}, {px(0), px(10)}, {px(20), px(10)}}, apexDown},
        {"anticlockwise, starting elsewhere", {{px(0), px(10)}, {px(20), px(10)}, {px(10), px(0)}}, apexDown},
        {"clockwise", {{px(10), px(0)}, {px(20), px(10)}, {px(0), px(10)}}, ""},
    };
    for (const Case& c : cases) {
        Pixels direct(PixelFormat::Indexed8, 24, 14);
        Pixels generic(PixelFormat::Indexed8, 24, 14);
        Canvas8 canvas(direct.info);
        GenericCanvas8 genericCanvas(generic.info);
        Shape shape(c.corners);
        shape.polygon.color = 7;
        canvas.fillPolygon(shape.polygon);
        genericCanvas.fillPolygon(shape.polygon);
        EXPECT_EQ(spansOf(direct, 7), c.spans) << c.name;
        EXPECT_EQ(direct.bytes, generic.bytes) << c.name << ": generic and direct surfaces differ";
        // This holds for the clockwise triangle too: its colour stays set although no pixel is
        // drawn.
        EXPECT_EQ(canvas.getColorRaw(), 7u) << "the fill leaves its colour set";
    }
}

TEST(FillPolygon, TopRowIsTruncatedWhileEdgesEndAtTheNearestRow) {
    struct Case {
        double bottom;
        int lastRow;
    };
    // The top at 2.9 gives row 2 in both cases. A bottom at 12.4 rounds to 12, so the last row is
    // 11, while 12.6 rounds to 13 and row 12 is drawn as well.
    for (const Case c : {Case{12.4, 11}, Case{12.6, 12}}) {
        Pixels p(PixelFormat::Indexed8, 24, 16);
        Canvas8 canvas(p.info);
        Shape shape({{px(10), px(2.9)}, {px(0), px(c.bottom)}, {px(20), px(c.bottom)}});
        shape.polygon.color = 3;
        canvas.fillPolygon(shape.polygon);
        // Row 2 holds the empty apex span; each later row widens by a pixel on each side.
        const int rows = c.lastRow == 11 ? 10 : 11;
        std::string want;
        for (int y = 3; y <= c.lastRow; ++y) {
            // The step is truncated toward zero: over 11 rows dx is -2560 / 11 = -232. In row 12,
            // ten steps down, the left edge is (2560 - 2320 + 128) >> 8 = 1 and the right edge
            // (2560 + 2320 + 128) >> 8 = 19, so the span is 1-18.
            const int64_t dx = (0 - px(10)) / rows;
            const int64_t xl = (px(10) + (y - 2) * dx + 128) >> 8;
            const int64_t xr = (px(10) - (y - 2) * dx + 128) >> 8;
            want += std::to_string(y) + ": " + std::to_string(xl) + "-" + std::to_string(xr - 1) + "\n";
        }
        EXPECT_EQ(spansOf(p, 3), want) << "bottom corners at y = " << c.bottom;
    }
}

TEST(FillPolygon, CornerCountsItCannotDescribeDrawNothing) {
    Pixels p(PixelFormat::Indexed8, 16, 16);
    Canvas8 canvas(p.info);
    Shape shape({{px(1), px(1)}, {px(1), px(9)}, {px(9), px(9)}});
    shape.polygon.color = 9;
    // With its own count of 3 this shape is in the winding that fills, so it is the count alone
    // that must keep the canvas empty. 9 is one more than the eight corners the wild polygons
    // below go up to.
    for (int16_t count : {0, -1, 9}) {
        shape.polygon.cornerCount = count;
        canvas.fillPolygon(shape.polygon);
    }
    EXPECT_EQ(spansOf(p, 9), "");
}

// A texture of width by height whose texel (x, y) is 1 + x + 16 * y (mod 256),
// in memory of exactly its size, so a read outside it is caught by the sanitizer.
struct Texture {
    std::vector<uint8_t> texels;
    graphics::RasterInfo info;
    Texture(int width, int height) : texels(static_cast<size_t>(width) * height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(1 + x + 16 * y);
        // info points into texels, so a later change to a texel shows in the next draw, and a
        // copied Texture would still describe the memory of its source.
        info = graphics::RasterInfo(texels.data(), PixelFormat::Indexed8, 0, static_cast<int16_t>(width),
                                    static_cast<int16_t>(height));
    }
    // This steps by info.pitch while the constructor lays the texels out by width, so it finds the
    // right texel only while the two are equal.
    uint8_t at(int x, int y) const { return texels[static_cast<size_t>(y) * info.pitch + x]; }
    // The texel of a Fixed position, each coordinate held on the texture's edges.
    uint8_t clamped(int64_t u, int64_t v) const {
        // The clamp comes before the shift: for a width of 7, u is held to 0 .. 1791, and 1791 >>
        // 8 is column 6. The arguments have 64 bits because a start plus many steps can leave 32.
        const int64_t x = std::clamp<int64_t>(u, 0, int64_t{info.width} * 256 - 1) >> 8;
        const int64_t y = std::clamp<int64_t>(v, 0, int64_t{info.height} * 256 - 1) >> 8;
        return at(static_cast<int>(x), static_cast<int>(y));
    }
};

TEST(TextureSpan, StepsThroughTexelsAndAdvancesThePosition) {
    const Texture texture(8, 3);
    struct Case {
        const char* name;
        TexCoord start;
        TexCoord step;
        int count;
        std::vector<uint8_t> texels;  // texture columns of row 1
    };
    // The starts lie in texel row 1, of which v = 256 is the first position and 511 the last. A
    // step of 128 is half a texel, so each column comes twice. The backward span starts at 2047 in
    // column 7, reads column 0 at 255 and leaves the position at -1, off the texture.
    const Case cases[] = {
        {"one texel per pixel", {0, 256}, {256, 0}, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"each texel twice", {0, 256 + 255}, {128, 0}, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
        {"backwards", {7 * 256 + 255, 256}, {-256, 0}, 8, {7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        Pixels directPixels(PixelFormat::Indexed8, 12, 2, 16, 0xEE);
        Pixels genericPixels(PixelFormat::Indexed8, 12, 2, 16, 0xEE);
        Canvas8 direct(directPixels.info);
        GenericCanvas8 generic(genericPixels.info);
        TexCoord directAt = c.start, genericAt = c.start;
        direct.textureSpan(1, 2, 2 + c.count, texture.info, directAt, c.step);
        generic.textureSpan(1, 2, 2 + c.count, texture.info, genericAt, c.step);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(directPixels.at(2 + i, 1), texture.at(c.texels[static_cast<size_t>(i)], 1))
                << c.name << ", pixel " << i;
        }
        EXPECT_EQ(directPixels.at(1, 1), 0xEE) << c.name << ": the span starts at x1";
        EXPECT_EQ(directPixels.at(2 + c.count, 1), 0xEE) << c.name << ": the span ends before x2";
        EXPECT_EQ(directPixels.bytes, genericPixels.bytes) << c.name;
        EXPECT_EQ(directAt.u, c.start.u + c.count * c.step.u) << c.name;
        EXPECT_EQ(directAt.v, c.start.v + c.count * c.step.v) << c.name;
        EXPECT_EQ(genericAt.u, directAt.u) << c.name;
        EXPECT_EQ(genericAt.v, directAt.v) << c.name;
    }
}

TEST(TextureSpan, DrawsTexelZeroAndNothingForAnEmptySpan) {
    Texture texture(2, 1);
    // A texel of 0 has to be written over the 0xEE background, unlike the zeros of a transparent
    // packed image.
    texture.texels[0] = 0;
    Pixels p(PixelFormat::Indexed8, 8, 1, 0, 0xEE);
    Canvas8 canvas(p.info);
    TexCoord at{0, 0};
    // Both x2 equal to x1 and x2 below x1 stand for a span without pixels.
    canvas.textureSpan(0, 3, 3, texture.info, at, TexCoord{256, 0});
    canvas.textureSpan(0, 5, 2, texture.info, at, TexCoord{256, 0});
    EXPECT_EQ(p.bytes, std::vector<uint8_t>(8, 0xEE));
    canvas.textureSpan(0, 0, 1, texture.info, at, TexCoord{256, 0});
    EXPECT_EQ(p.at(0, 0), 0);
}

// Spans that run off the texture on any side, at any speed, against a
// reference that holds every pixel's coordinates on the edges.
TEST(TextureSpan, CoordinatesOutsideTheTextureAreHeldOnItsEdges) {
    const Texture texture(7, 5);
    std::mt19937 rng(0xC1A3);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 3000; ++trial) {
        const int width = 40;
        Pixels directPixels(PixelFormat::Indexed8, width, 1);
        Pixels genericPixels(PixelFormat::Indexed8, width, 1);
        Canvas8 direct(directPixels.info);
        GenericCanvas8 generic(genericPixels.info);
        // The scales allow steps of up to 9, 600 and 38400 either way, from a small part of a
        // texel to 150 texels per pixel. Apart from that, every seventh trial multiplies the start
        // of u by 1000.
        const int scale = trial % 3 == 0 ? 1 : (trial % 3 == 1 ? 64 : 4096);
        const TexCoord start{in(-3000, 4000) * (trial % 7 == 0 ? 1000 : 1), in(-3000, 3000)};
        const TexCoord step{in(-600, 600) * scale / 64, in(-600, 600) * scale / 64};
        // The two ends are drawn independently, so x2 is often at or before x1, and the row must
        // then stay 0.
        const int x1 = in(0, width), x2 = in(0, width);
        TexCoord a = start, b = start;
        direct.textureSpan(0, x1, x2, texture.info, a, step);
        generic.textureSpan(0, x1, x2, texture.info, b, step);
        for (int x = 0; x < width; ++x) {
            const int k = x - x1;
            // Each pixel's position is worked out straight from the start, as k steps in 64 bits.
            // The texels run from 1 to 71, so a 0 can only be a pixel that was not written.
            const uint8_t want =
                x >= x1 && x < x2 ? texture.clamped(start.u + int64_t{k} * step.u, start.v + int64_t{k} * step.v) : 0;
            ASSERT_EQ(directPixels.at(x, 0), want) << "trial " << trial << ", column " << x << ", start (" << start.u
                                                   << ", " << start.v << "), step (" << step.u << ", " << step.v << ")";
        }
        ASSERT_EQ(genericPixels.bytes, directPixels.bytes) << "trial " << trial;
        ASSERT_EQ(a.u, b.u);
        ASSERT_EQ(a.v, b.v);
    }
}

// A textured quad rotated by angle about (cx, cy), half size r, corners
// anticlockwise on the canvas, covering the texture from (0, 0) to (255, 255).
Shape rotatedQuad(double cx, double cy, double r, double angle, const graphics::RasterInfo* texture) {
    std::vector<ScreenPoint> corners;
    // With y pointing down the offsets go top left, bottom left, bottom right, top right. That is
    // the winding that fills, and turning the quad keeps it.
    const double offsets[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& o : offsets) {
        const double x = o[0] * r, y = o[1] * r;
        corners.push_back(
            {px(cx + x * std::cos(angle) - y * std::sin(angle)), px(cy + x * std::sin(angle) + y * std::cos(angle))});
    }
    Shape shape(corners);
    shape.texCoords = {{0, 0}, {0, 255}, {255, 255}, {255, 0}};
    shape.polygon.texCoords = shape.texCoords.data();
    shape.polygon.texture = texture;
    shape.polygon.kind = 1;
    return shape;
}

TEST(TextureSpan, RandomSpansDrawTheGenericTexels) {
    // Starts and steps near the texture, far beyond it and anywhere in 32 bits,
    // forwards and backwards on each axis.
    const Texture texture(7, 5);
    std::mt19937 rng(0x7E57);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Trials 3, 7, 11 and so on start anywhere in 32 bits, and trials 2, 6, 10 and so on take such
    // a step. The two never meet in one trial, so a far start goes with a moderate step and a wild
    // step with a start near the texture.
    auto coordinate = [&](int trial) {
        return trial % 4 == 3 ? static_cast<Fixed>(rng()) : static_cast<Fixed>(in(-4 * 256, 12 * 256));
    };
    auto step = [&](int trial) {
        return trial % 4 == 2 ? static_cast<Fixed>(rng()) : static_cast<Fixed>(in(-700, 700));
    };
    for (int trial = 0; trial < 4000; ++trial) {
        const TexCoord start{coordinate(trial), coordinate(trial)};
        const TexCoord by{step(trial), step(trial)};
        const int x1 = in(0, 40);
        const int x2 = in(x1, 64);
        Pixels directPixels(PixelFormat::Indexed8, 64, 1, 64, 0xEE);
        Pixels genericPixels(PixelFormat::Indexed8, 64, 1, 64, 0xEE);
        Canvas8 direct(directPixels.info);
        GenericCanvas8 generic(genericPixels.info);
        TexCoord directAt = start, genericAt = start;
        direct.textureSpan(0, x1, x2, texture.info, directAt, by);
        generic.textureSpan(0, x1, x2, texture.info, genericAt, by);
        // No texels are worked out here: the generic canvas is the reference. The end positions
        // must agree too, even where the steps would carry them past 32 bits.
        ASSERT_EQ(directPixels.bytes, genericPixels.bytes)
            << "trial " << trial << ": start (" << start.u << ", " << start.v << "), step (" << by.u << ", " << by.v
            << "), columns " << x1 << " .. " << x2;
        ASSERT_EQ(directAt.u, genericAt.u) << "trial " << trial;
        ASSERT_EQ(directAt.v, genericAt.v) << "trial " << trial;
    }
}

TEST(FillTexturedPolygon, MapsTheTextureCornersOntoTheQuadCorners) {
    const Texture texture(4, 4);
    Pixels p(PixelFormat::Indexed8, 40, 40);
    Canvas8 canvas(p.info);
    // Half size 16 about (20, 20) puts the quad on rows and columns 4 to 35, 32 pixels for four
    // texels. Pixel (13, 22) is 9 across and 18 down, and at 8 pixels a texel that is texel (1,
    // 2), with value 34. Pixel 36 is on the far corner, which is left out.
    Shape quad = rotatedQuad(20, 20, 16, 0, &texture.info);
    canvas.fillTexturedPolygon(quad.polygon);
    // Each texel covers an 8 by 8 block, the last row and column a little less.
    EXPECT_EQ(p.at(4, 4), texture.at(0, 0));
    EXPECT_EQ(p.at(35, 4), texture.at(3, 0));
    EXPECT_EQ(p.at(4, 35), texture.at(0, 3));
    EXPECT_EQ(p.at(35, 35), texture.at(3, 3));
    EXPECT_EQ(p.at(13, 22), texture.at(1, 2));
    EXPECT_EQ(p.at(3, 3), 0);
    EXPECT_EQ(p.at(36, 36), 0);
}

// Any clip must draw exactly the unclipped fill's pixels inside it and nothing
// else: rows above the clip are stepped in one go and spans cut on the left
// start at the texel the whole span would reach there.
TEST(FillPolygons, ClippedFillsEqualTheWholeFillInsideTheClip) {
    const Texture texture(64, 64);
    std::mt19937 rng(0xF111);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int size = 96;
    for (int trial = 0; trial < 400; ++trial) {
        // The centre may lie up to 20 pixels outside the canvas and the half size goes up to 70,
        // so quads can miss the canvas, cross its edges or cover much of it.
        Shape quad = rotatedQuad(real(-20, 116), real(-20, 116), real(2, 70), real(-3.2, 3.2), &texture.info);
        quad.polygon.color = static_cast<uint32_t>(in(1, 255));
        const bool textured = trial % 2 == 0;
        Pixels whole(PixelFormat::Indexed8, size, size);
        Canvas8 wholeCanvas(whole.info);
        Pixels clipped(PixelFormat::Indexed8, size, size);
        Canvas8 direct(clipped.info);
        Pixels genericClipped(PixelFormat::Indexed8, size, size);
        GenericCanvas8 generic(genericClipped.info);
        const int left = in(0, size), top = in(0, size);
        // Right and bottom are picked from left and top upwards, so the clip is never inverted but
        // may be empty.
        const Rect clip{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(in(left, size)),
                        static_cast<int16_t>(in(top, size))};
        direct.clip = generic.clip = clip;
        for (Canvas* canvas :
             {static_cast<Canvas*>(&wholeCanvas), static_cast<Canvas*>(&direct), static_cast<Canvas*>(&generic)}) {
            if (textured)
                canvas->fillTexturedPolygon(quad.polygon);
            else
                canvas->fillPolygon(quad.polygon);
        }
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                // The texel formula wraps at 256, so texel (15, 15) is 0 and a textured pixel can
                // look like background. Comparing with the whole fill's value holds in that case
                // too.
                ASSERT_EQ(clipped.at(x, y), inside ? whole.at(x, y) : 0)
                    << "trial " << trial << (textured ? " textured" : " flat") << ", pixel (" << x << ", " << y
                    << "), clip (" << clip.left << ", " << clip.top << ", " << clip.right << ", " << clip.bottom << ")";
            }
        }
        ASSERT_EQ(genericClipped.bytes, clipped.bytes) << "trial " << trial;
    }
}

TEST(FillPolygons, CornersFarOutsideTheCanvasStayInsideIt) {
    const Texture texture(8, 8);
    // Rows are 40 bytes apart for 32 pixels, so columns 32 to 39 are padding, where a span that
    // ran past the right edge would show.
    Pixels p(PixelFormat::Indexed8, 32, 32, 40, 0);
    Canvas8 canvas(p.info);
    // The value fits in 32 bits, but the 4,000,000,000 between -far and far does not, so edge
    // differences need a wider type. The triangle covers the whole canvas, hence the checks at two
    // opposite corners.
    const Fixed far = 2'000'000'000;
    Shape shape({{0, -far}, {-far, far}, {far, far}});
    shape.texCoords = {{0, 0}, {0, 255}, {255, 255}};
    shape.polygon.texCoords = shape.texCoords.data();
    shape.polygon.texture = &texture.info;
    shape.polygon.color = 5;
    canvas.fillPolygon(shape.polygon);
    EXPECT_EQ(p.at(0, 0), 5);
    EXPECT_EQ(p.at(31, 31), 5);
    canvas.fillTexturedPolygon(shape.polygon);
    for (int y = 0; y < 32; ++y) {
        for (int x = 32; x < 40; ++x) ASSERT_EQ(p.at(x, y), 0) << "padding at (" << x << ", " << y << ")";
    }
}

// Any corners, any corner order, any texture coordinates: nothing is written
// outside the canvas's clip and nothing is read outside the texture (the
// sanitizers watch memory of exactly their size).
TEST(FillPolygons, WildPolygonsStayInsideTheClipAndTheTexture) {
    const Texture texture(5, 3);
    std::mt19937 rng(0xBAD5);
    auto wide = [&] { return static_cast<Fixed>(rng()); };
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int width = 24, height = 20;
    const Rect clip{3, 2, 21, 17};
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<ScreenPoint> points(8);
        std::vector<TexCoord> texCoords(8);
        // A third of the polygons near the canvas, the rest anywhere in 32 bits.
        const int spread = trial % 3 == 1 ? 64 * 256 : 0;
        for (int k = 0; k < 8; ++k) {
            // A spread of 64 * 256 keeps corners within 64 pixels of the origin, near the 24 by 20
            // canvas; 0 means that they are not held to any range.
            points[size_t(k)] =
                spread ? ScreenPoint{in(-spread, spread), in(-spread, spread)} : ScreenPoint{wide(), wide()};
            texCoords[size_t(k)] = trial % 2 ? TexCoord{wide(), wide()} : TexCoord{in(-300, 600), in(-300, 600)};
        }
        Polygon polygon;
        polygon.cornerCount = static_cast<int16_t>(in(1, 8));
        // Indices are picked independently, so a polygon may name one point twice and have edges
        // without length, or consist of a single corner.
        for (int k = 0; k < polygon.cornerCount; ++k) polygon.corners[k] = static_cast<uint8_t>(in(0, 7));
        polygon.vertices = points.data();
        polygon.texCoords = texCoords.data();
        polygon.texture = &texture.info;
        polygon.color = 200;
        // The canvas starts at 0, while the colour 200 and the texels, 1 to 37, are nonzero, so a
        // stray write by either fill shows.
        Pixels p(PixelFormat::Indexed8, width, height);
        Canvas8 canvas(p.info);
        canvas.clip = clip;
        canvas.fillPolygon(polygon);
        canvas.fillTexturedPolygon(polygon);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                // What the fills draw inside the clip is not judged here. The margins are: columns
                // 0 to 2 and 21 to 23, rows 0 to 1 and 17 to 19.
                if (inside) continue;
                ASSERT_EQ(p.at(x, y), 0) << "trial " << trial << ", pixel (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace
}  // namespace palette8_test
