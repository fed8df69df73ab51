// The clip rules of the Clipped operations: points, runs, rectangles, outlines,
// images (unpacked, packed and read) and lines, each clip edge in turn.
#include "graphics/canvas/clipping.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"
#include "graphics/canvas/canvas8.h"

namespace palette8_test {
namespace {

using graphics::Canvas8;
using graphics::Rect;
using graphics::toFixed;

constexpr int canvasWidth = 16;
constexpr int canvasHeight = 12;
constexpr Rect innerClip{2, 3, 10, 8};
constexpr uint8_t ink = 7;

// The pixels of a canvas that differ from 0, as (x, y) pairs.
std::set<std::pair<int, int>> inked(Pixels& p) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < p.info.height; ++y) {
        for (int x = 0; x < p.info.width; ++x) {
            if (p.at(x, y) != 0) out.insert({x, y});
        }
    }
    return out;
}

std::set<std::pair<int, int>> rectPixels(Rect r) {
    std::set<std::pair<int, int>> out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) out.insert({x, y});
    }
    return out;
}

struct Surface {
    Pixels pixels{PixelFormat::Indexed8, canvasWidth, canvasHeight};
    Canvas8 canvas{pixels.info};
    explicit Surface(Rect clip) {
        canvas.clip = clip;
        canvas.setColorIndex(ink);
    }
};

TEST(PointClip, WritesAndReadsOnlyInsideTheClip) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{2, 3, true},   {1, 3, false}, {2, 2, false},   {9, 7, true},
                          {10, 7, false}, {9, 8, false}, {-1, -1, false}, {100, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point (" << c.x << ", " << c.y << ")");
        Surface s(innerClip);
        s.canvas.putPixelIndexClipped(c.x, c.y, 9);
        EXPECT_EQ(inked(s.pixels).size(), c.inside ? 1u : 0u);
        if (c.inside) {
            EXPECT_EQ(s.pixels.at(c.x, c.y), 9);
        }
        s.canvas.plotClipped(c.x, c.y);
        if (c.inside) {
            EXPECT_EQ(s.pixels.at(c.x, c.y), ink);
        }
        s.canvas.putPixelRawClipped(c.x, c.y, 0x1234);
        EXPECT_EQ(s.canvas.getPixelRawClipped(c.x, c.y), c.inside ? 0x34u : 0u);
        EXPECT_EQ(s.canvas.getPixelIndexClipped(c.x, c.y), c.inside ? 0x34 : 0);
        EXPECT_EQ(inked(s.pixels).size(), c.inside ? 1u : 0u);
    }
}

TEST(PointClip, BgrReadOutsideTheClipGivesThreeZeros) {
    Pixels p(PixelFormat::Indexed8, 4, 4, 0, 5);
    graphics::Palette palette = exactPalette();
    p.info.palette = &palette;
    Canvas8 canvas(p.info);
    canvas.clip = Rect{0, 0, 2, 2};
    uint8_t out[3] = {1, 2, 3};
    canvas.getPixelBgrClipped(2, 0, out);
    EXPECT_EQ(out[0] | out[1] | out[2], 0);
    canvas.getPixelBgrClipped(1, 1, out);
    EXPECT_EQ(out[0], 40);
    EXPECT_EQ(out[2], 0x80);
}

TEST(RunClip, HorizontalAndVerticalRunsAreCutToTheClip) {
    struct Case {
        Rect clip;
        int across, from, to;
        int expectedFrom, expectedTo;  // equal: nothing drawn
    };
    const Rect full{0, 0, canvasWidth, canvasHeight};
    const Case cases[] = {
        {full, 3, -5, 3, 0, 3},        // left end cut at a clip starting at 0
        {innerClip, 4, 0, 20, 2, 10},  // both ends cut
        {innerClip, 4, 9, 10, 9, 10},  // last column kept
        {innerClip, 4, 10, 12, 0, 0},  // starts at the right edge
        {innerClip, 4, -3, 2, 0, 0},   // ends at the left edge
        {innerClip, 3, 4, 6, 4, 6},    // first row of the clip
        {innerClip, 7, 4, 6, 4, 6},    // last row of the clip
        {innerClip, 8, 4, 6, 0, 0},    // at the bottom edge
        {innerClip, 2, 4, 6, 0, 0},    // above the top edge
        {innerClip, 4, 6, 3, 0, 0},    // reversed run
        {innerClip, 4, 5, 5, 0, 0},    // empty run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run at " << c.across << " from " << c.from << " to " << c.to);
        std::set<std::pair<int, int>> horizontal;
        std::set<std::pair<int, int>> vertical;
        for (int i = c.expectedFrom; i < c.expectedTo; ++i) {
            horizontal.insert({i, c.across});
            vertical.insert({c.across, i});
        }
        Surface h(c.clip);
        h.canvas.hLineClipped(c.across, c.from, c.to);
        EXPECT_EQ(inked(h.pixels), horizontal);
        // The vertical case swaps the roles, so it uses the transposed clip.
        Surface v(Rect{c.clip.top, c.clip.left, c.clip.bottom, c.clip.right});
        v.canvas.vLineClipped(c.across, c.from, c.to);
        EXPECT_EQ(inked(v.pixels), vertical);
    }
}

TEST(RectClip, FillIsTheIntersectionWithTheClip) {
    struct Case {
        Rect r, expected;
    };
    const Case cases[] = {
        {{3, 4, 6, 6}, {3, 4, 6, 6}},       // inside
        {{0, 4, 5, 6}, {2, 4, 5, 6}},       // over the left edge
        {{6, 4, 14, 6}, {6, 4, 10, 6}},     // over the right edge
        {{3, 0, 6, 5}, {3, 3, 6, 5}},       // over the top edge
        {{3, 6, 6, 11}, {3, 6, 6, 8}},      // over the bottom edge
        {{-4, -4, 20, 20}, {2, 3, 10, 8}},  // around the clip
        {{10, 3, 12, 8}, {0, 0, 0, 0}},     // beside the clip
        {{3, 5, 3, 7}, {0, 0, 0, 0}},       // empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rect " << c.r.left << "," << c.r.top << "," << c.r.right << ","
                                        << c.r.bottom);
        Surface s(innerClip);
        s.canvas.fillRectClipped(c.r);
        EXPECT_EQ(inked(s.pixels), rectPixels(c.expected));
    }
}

TEST(RectClip, OutlineEdgesAreClippedOneByOne) {
    struct Case {
        Rect r;
        std::vector<Rect> expectedParts;
    };
    const Case cases[] = {
        {{3, 4, 7, 7}, {{3, 4, 7, 5}, {3, 6, 7, 7}, {3, 5, 4, 6}, {6, 5, 7, 6}}},  // inside
        {{4, 1, 8, 6}, {{4, 5, 8, 6}, {4, 3, 5, 5}, {7, 3, 8, 5}}},                // top edge above the clip
        {{0, 4, 5, 7}, {{2, 4, 5, 5}, {2, 6, 5, 7}, {4, 5, 5, 6}}},                // left edge left of the clip
        {{0, 0, 12, 10}, {}},                                                      // every edge outside
        {{2, 2, 6, 3}, {}},                                                        // one row, above the clip
        {{2, 5, 6, 6}, {{2, 5, 6, 6}}},                                            // one row: no vertical runs
        {{3, 5, 7, 5}, {}},                                                        // no rows: nothing
        {{4, 4, 4, 7}, {}},                                                        // no columns: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.r.left << "," << c.r.top << "," << c.r.right << ","
                                        << c.r.bottom);
        std::set<std::pair<int, int>> expected;
        for (const Rect& part : c.expectedParts) expected.merge(rectPixels(part));
        Surface s(innerClip);
        s.canvas.frameRectClipped(c.r);
        EXPECT_EQ(inked(s.pixels), expected);
    }
}

// A 10 by 10 image whose pixel (j, i) is 1 + j + 10 * i, never 0.
struct NumberedImage {
    Pixels pixels{PixelFormat::Indexed8, 10, 10, 12};
    std::vector<uint8_t> packed;
    NumberedImage() {
        std::vector<std::vector<uint8_t>> rows(10, std::vector<uint8_t>(10));
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) rows[i][j] = pixels.at(j, i) = static_cast<uint8_t>(1 + j + 10 * i);
        }
        packed = packRows(rows, false);
    }
};

struct ImageCase {
    Rect clip;
    int x, y;
};

const ImageCase imageCases[] = {
    {{0, 0, canvasWidth, canvasHeight}, -3, -4},          // top-left corner cut
    {{0, 0, canvasWidth, canvasHeight}, canvasWidth, 0},  // at the right edge: nothing
    {innerClip, 4, 0},                                    // over the top edge
    {innerClip, -1, 4},                                   // over the left edge
    {innerClip, 5, 5},                                    // over the right and bottom edges
    {innerClip, 1, 2},                                    // the clip lies inside the image
    {innerClip, 10, 4},                                   // right of the clip
    {innerClip, 4, 8},                                    // below the clip
    {innerClip, -8, 4},                                   // left of the clip
    {innerClip, 4, -7},                                   // above the clip
    {{2, 3, 14, 12}, 3, 3},                               // wholly inside
};

// What a clipped draw of the numbered image at (x, y) leaves in the canvas.
std::vector<uint8_t> expectedDraw(const ImageCase& c) {
    std::vector<uint8_t> out(canvasWidth * canvasHeight, 0);
    for (int y = c.clip.top; y < c.clip.bottom; ++y) {
        for (int x = c.clip.left; x < c.clip.right; ++x) {
            const int j = x - c.x;
            const int i = y - c.y;
            if (j >= 0 && j < 10 && i >= 0 && i < 10) out[y * canvasWidth + x] = static_cast<uint8_t>(1 + j + 10 * i);
        }
    }
    return out;
}

TEST(ImageClip, UnpackedPackedAndReadFormsCutTheSameRectangle) {
    NumberedImage image;
    for (const ImageCase& c : imageCases) {
        SCOPED_TRACE(testing::Message() << "image at (" << c.x << ", " << c.y << ")");
        const std::vector<uint8_t> expected = expectedDraw(c);
        for (bool transparent : {false, true}) {
            image.pixels.info.transparent = transparent;
            Surface unpacked(c.clip);
            unpacked.canvas.drawIndexed8Clipped(image.pixels.info, c.x, c.y);
            EXPECT_EQ(unpacked.pixels.bytes, expected) << "drawIndexed8Clipped";

            Surface packed(c.clip);
            packed.canvas.drawRunPacked8Clipped(packedImage(image.packed, 10, 10, transparent), c.x, c.y);
            EXPECT_EQ(packed.pixels.bytes, expected) << "drawRunPacked8Clipped";
        }

        // Reading back from a canvas that holds the full numbered picture at
        // (c.x, c.y) fills exactly the image pixels that lie inside the clip.
        Surface source(Rect{0, 0, canvasWidth, canvasHeight});
        source.canvas.drawIndexed8Clipped(image.pixels.info, c.x, c.y);
        source.canvas.clip = c.clip;
        Pixels target(PixelFormat::Indexed8, 10, 10, 11, 0xEE);
        source.canvas.readIndexed8Clipped(target.info, c.x, c.y);
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                const int x = c.x + j;
                const int y = c.y + i;
                const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                ASSERT_EQ(target.at(j, i), inside ? 1 + j + 10 * i : 0xEE) << "target pixel " << j << ", " << i;
            }
            ASSERT_EQ(target.at(10, i), 0xEE) << "padding of row " << i;
        }
    }
}

// An indexed surface whose palette survives 15 bits: a 16- or 24-bit pixel of
// exactColour(i) lands as index i, and index i reads back as that colour.
struct PalettedSurface {
    Pixels pixels{PixelFormat::Indexed8, canvasWidth, canvasHeight};
    graphics::Palette palette = exactPalette();
    Canvas8 canvas{withPalette(pixels.info, palette)};
    explicit PalettedSurface(Rect clip) { canvas.clip = clip; }

    static RasterInfo withPalette(RasterInfo& info, graphics::Palette& palette) {
        info.palette = &palette;
        return info;
    }
};

// The numbered image in 16 and 24 bits: pixel (j, i) is exactColour(1 + j + 10 * i).
// Rows are padded, so a cut that forgets the pixel size shows the wrong pixels.
struct WideNumberedImages {
    Pixels rgb555{PixelFormat::Rgb555, 10, 10, 24};
    Pixels bgr24{PixelFormat::Bgr24, 10, 10, 32};
    WideNumberedImages() {
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                const graphics::ColourTriple c = exactColour(1 + j + 10 * i);
                const uint16_t v = graphics::toRgb555(c);
                rgb555.at(2 * j, i) = static_cast<uint8_t>(v);
                rgb555.at(2 * j + 1, i) = static_cast<uint8_t>(v >> 8);
                bgr24.at(3 * j, i) = c.blue;
                bgr24.at(3 * j + 1, i) = c.green;
                bgr24.at(3 * j + 2, i) = c.red;
            }
        }
    }
};

TEST(ImageClip, SixteenAndTwentyFourBitFormsCutTheSameRectangle) {
    const WideNumberedImages images;
    NumberedImage numbered;
    for (const ImageCase& c : imageCases) {
        SCOPED_TRACE(testing::Message() << "image at (" << c.x << ", " << c.y << ")");
        const std::vector<uint8_t> expected = expectedDraw(c);
        PalettedSurface from555(c.clip);
        from555.canvas.drawRgb555Clipped(images.rgb555.info, c.x, c.y);
        EXPECT_EQ(from555.pixels.bytes, expected) << "drawRgb555Clipped";
        PalettedSurface from24(c.clip);
        from24.canvas.drawBgr24Clipped(images.bgr24.info, c.x, c.y);
        EXPECT_EQ(from24.pixels.bytes, expected) << "drawBgr24Clipped";

        // Reads from a canvas holding the full numbered picture at (c.x, c.y)
        // fill exactly the target pixels inside the clip, in the target's format.
        PalettedSurface source(Rect{0, 0, canvasWidth, canvasHeight});
        source.canvas.drawIndexed8Clipped(numbered.pixels.info, c.x, c.y);
        source.canvas.clip = c.clip;
        Pixels to555(PixelFormat::Rgb555, 10, 10, 22, 0xEE);
        source.canvas.readRgb555Clipped(to555.info, c.x, c.y);
        Pixels to24(PixelFormat::Bgr24, 10, 10, 31, 0xEE);
        source.canvas.readBgr24Clipped(to24.info, c.x, c.y);
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                const int x = c.x + j;
                const int y = c.y + i;
                const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                const graphics::ColourTriple colour = exactColour(1 + j + 10 * i);
                const int v = graphics::toRgb555(colour);
                const int got555 = to555.at(2 * j, i) | to555.at(2 * j + 1, i) << 8;
                ASSERT_EQ(got555, inside ? v : 0xEEEE) << "Rgb555 target pixel " << j << ", " << i;
                const std::vector<int> got24{to24.at(3 * j, i), to24.at(3 * j + 1, i), to24.at(3 * j + 2, i)};
                const std::vector<int> want24 = inside ? std::vector<int>{colour.blue, colour.green, colour.red}
                                                       : std::vector<int>{0xEE, 0xEE, 0xEE};
                ASSERT_EQ(got24, want24) << "Bgr24 target pixel " << j << ", " << i;
            }
        }
    }
}

TEST(ImageClip, FarOffPositionsDrawNothing) {
    NumberedImage image;
    Surface s(innerClip);
    const int32_t far = 0x7FFFFFF0;
    s.canvas.drawIndexed8Clipped(image.pixels.info, far, far);
    s.canvas.drawIndexed8Clipped(image.pixels.info, -far, -far);
    s.canvas.drawRunPacked8Clipped(packedImage(image.packed, 10, 10, false), far, 4);
    s.canvas.drawRunPacked8Clipped(packedImage(image.packed, 10, 10, false), 4, -far);
    EXPECT_TRUE(inked(s.pixels).empty());
}

struct LineClipCase {
    Rect clip;
    graphics::Fixed x1, y1, x2, y2;
    std::vector<std::pair<int, int>> expected;  // in drawing order
};

// Records the pixels a line plots, in order.
class RecordingCanvas : public GenericCanvas8 {
public:
    using GenericCanvas8::GenericCanvas8;
    std::vector<std::pair<int, int>> plotted;
    void plot(int32_t x, int32_t y) override {
        plotted.push_back({x, y});
        GenericCanvas8::plot(x, y);
    }
};

TEST(LineClip, CohenSutherlandInFixedPoint) {
    const Rect eight{0, 0, 8, 8};
    const std::vector<LineClipCase> cases = {
        // Right end clipped to 8 * 256 - 1; the left end then cut to column 0,
        // drawn from the exchanged (cut) far end.
        {eight, -256, 512, 2560, 512, {{7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2}}},
        {eight, -2560, 0, -256, 2000, {}},                               // both end points left of the clip
        {eight, 0, 2048, 2000, 2300, {}},                                // both below
        {eight, 256, 256, 1024, 256, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},  // wholly inside: drawn as given
        {eight, 512, -1024, 512, 256, {{2, 1}, {2, 0}}},                 // from above, exchanged
        {eight, 768, 256, 768, 4096, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}},  // to below
        {Rect{2, 2, 6, 6}, 0, 0, 2048, 2048, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},  // diagonal through corners
        {Rect{2, 2, 6, 6}, 0, 2048, 512, 0, {}},                                 // passes outside the top-left corner
    };
    for (const LineClipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        Pixels p(PixelFormat::Indexed8, canvasWidth, canvasHeight);
        RecordingCanvas canvas(p.info);
        canvas.clip = c.clip;
        canvas.lineClipped(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(canvas.plotted, c.expected);
    }
}

TEST(LineClip, RandomLinesStayInsideTheClip) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int32_t> coordinate(toFixed(-40), toFixed(60));
    std::uniform_int_distribution<int32_t> huge(-0x7FFFFF00, 0x7FFFFF00);
    Pixels p(PixelFormat::Indexed8, 40, 30);
    RecordingCanvas canvas(p.info);
    canvas.clip = Rect{3, 5, 31, 22};
    for (int n = 0; n < 3000; ++n) {
        const bool far = n % 10 == 0;
        const graphics::Fixed x1 = far ? huge(rng) : coordinate(rng), y1 = coordinate(rng);
        const graphics::Fixed x2 = coordinate(rng), y2 = far ? huge(rng) : coordinate(rng);
        canvas.plotted.clear();
        canvas.lineClipped(x1, y1, x2, y2);
        for (const auto& [x, y] : canvas.plotted) {
            ASSERT_TRUE(graphics::insideClip(canvas.clip, x, y))
                << "line " << x1 << "," << y1 << " to " << x2 << "," << y2 << " plotted " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace palette8_test
