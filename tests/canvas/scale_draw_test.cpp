// Scaled image draws: nearest-neighbour sampling at pixel centres, the formats
// each draw takes, empty and far-off targets, and sources without pixels.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/spans_fixtures.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/core/palette.h"

namespace graphics {
namespace {

using spans_test::Pixels;
using spans_test::Target8;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t background = 0xEE;

// One row whose column j holds j + 1.
void numberColumns(Pixels& image) {
    // Rows all get the same numbers. Counting from 1 keeps 0 out of the image, but the cast wraps,
    // so column 255 would hold 0; this suits narrow images only.
    for (int y = 0; y < image.info.height; ++y) {
        for (int x = 0; x < image.info.width; ++x) image.at(x, y) = static_cast<uint8_t>(x + 1);
    }
}

// Positions are in 1/256ths of a source pixel. The step is (10 << 8) / targetWidth, the first
// sample sits half a step in, and shifting right by 8 gives the column. For width 3 the step is
// 853: 426, 1279 and 2132 give columns 1, 4 and 8, stored as 2, 5 and 9. For width 1 the single
// sample at 1280 gives column 5, stored as 6.
TEST(DrawImageScaled, SamplesSourceColumnsAtPixelCentres) {
    struct Case {
        int targetWidth;
        Bytes columns;  // source column + 1 per canvas column
    } cases[] = {
        {20, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}},  // step 128, first at 64
        {5, {2, 4, 6, 8, 10}},                                                 // step 512, first at 256
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {3, {2, 5, 9}},  // step 853: samples at 426, 1279, 2132
        {1, {6}},
    };
    for (const auto& c : cases) {
        Pixels image(PixelFormat::Indexed8, 10, 1);
        numberColumns(image);
        // Wider than the largest target, 20, so that there is a column beyond the right edge to
        // check in each case.
        Target8 target(24, 1, background);
        target.canvas.drawImageScaled(image.info, Rect{0, 0, static_cast<int16_t>(c.targetWidth), 1});
        const Bytes row = target.row(0);
        EXPECT_EQ(Bytes(row.begin(), row.begin() + c.targetWidth), c.columns) << "width " << c.targetWidth;
        // The right edge is exclusive: the column whose number equals the target width must be
        // untouched.
        EXPECT_EQ(row[static_cast<size_t>(c.targetWidth)], background) << "width " << c.targetWidth;
    }
}

TEST(DrawImageScaled, FourPackedRowsOntoEightCanvasRowsDrawEachRowTwice) {
    // The last argument makes the image transparent, so the zeros put in column 1 below must leave
    // the background visible.
    Pixels image(PixelFormat::Indexed8, 3, 4, 1);
    for (int y = 0; y < 4; ++y) {
        // Rows become 10, 0, 12 then 20, 0, 22 and so on, so a row drawn in the wrong place shows
        // by its tens digit.
        for (int x = 0; x < 3; ++x) image.at(x, y) = static_cast<uint8_t>(x == 1 ? 0 : 10 * (y + 1) + x);
    }
    std::vector<uint8_t> data = spans_test::packRows(image.info);
    const RasterInfo packed = spans_test::packedInfo(data, image.info);
    Target8 target(3, 8, background);
    target.canvas.drawImageScaled(packed, Rect{0, 0, 3, 8});
    for (int y = 0; y < 8; ++y) {
        // The vertical step is (4 << 8) / 8 = 128, starting at 64, so canvas rows 0 and 1 sample
        // source row 0, rows 2 and 3 row 1. Each packed row therefore has to serve two canvas
        // rows.
        const int source = y / 2;
        const Bytes expected = {static_cast<uint8_t>(10 * (source + 1)), background,
                                static_cast<uint8_t>(10 * (source + 1) + 2)};
        EXPECT_EQ(target.row(y), expected) << "canvas row " << y;
    }
}

TEST(DrawImageScaled, FormatsEachDrawDoesNotTakeDrawNothing) {
    const uint8_t table[256] = {};
    const ColorRemapSet set;
    Pixels rgb(PixelFormat::Rgb555, 2, 2);
    Pixels bgr(PixelFormat::Bgr24, 2, 2);
    for (auto& b : rgb.bytes) b = 0x33;
    for (auto& b : bgr.bytes) b = 0x33;
    RasterInfo unassigned(static_cast<PixelFormat>(5), 2, 2);  // no pixels: reading them would crash
    Palette palette;
    const Rect all{0, 0, 4, 4};
    // The plain scaled draw is listed only with the unassigned format, because it does accept 16-
    // and 24-bit sources when the canvas has a palette.
    struct Case {
        const char* draw;
        const RasterInfo* image;
    } cases[] = {{"scaled remapped", &rgb.info}, {"scaled remapped", &bgr.info}, {"scaled blended", &rgb.info},
                 {"scaled blended", &bgr.info},  {"scaled", &unassigned},        {"scaled remapped", &unassigned},
                 {"scaled blended", &unassigned}};
    for (const auto& c : cases) {
        // The canvas gets a palette so that the lack of one cannot be the reason nothing is drawn.
        Target8 target(4, 4, background, &palette);
        const Bytes before = target.all();
        const std::string draw = c.draw;
        if (draw == "scaled") target.canvas.drawImageScaled(*c.image, all);
        if (draw == "scaled remapped") target.canvas.drawImageScaledRemapped(*c.image, all, table);
        if (draw == "scaled blended") target.canvas.drawImageScaledBlended(*c.image, all, set);
        EXPECT_EQ(target.all(), before) << c.draw << " of format " << int{static_cast<uint8_t>(c.image->format)};
    }
}

TEST(DrawImageScaled, EmptyOrInvisibleTargetsAndEmptySourcesDrawNothing) {
    const uint8_t table[256] = {};
    const ColorRemapSet set;
    Pixels image(PixelFormat::Indexed8, 4, 4);
    numberColumns(image);
    RasterInfo noWidth(PixelFormat::Indexed8, 0, 4);  // pixels null: any read would crash
    RasterInfo noHeight(PixelFormat::Indexed8, 4, 0);
    // The four targets beside the clip only touch it: "left of clip" ends at 1, where the clip
    // starts, and "right of clip" starts at 7, where it ends. Since right and bottom edges are
    // exclusive, they share no pixel. The empty sources get a target that covers the canvas, so
    // only their size can stop the draw.
    struct Case {
        const char* what;
        const RasterInfo* source;
        Rect target;
    } cases[] = {
        {"zero width", &image.info, Rect{2, 2, 2, 6}},     {"zero height", &image.info, Rect{2, 2, 6, 2}},
        {"inverted", &image.info, Rect{6, 6, 2, 2}},       {"left of clip", &image.info, Rect{-5, 2, 1, 6}},
        {"right of clip", &image.info, Rect{7, 2, 12, 6}}, {"above clip", &image.info, Rect{2, -9, 6, 1}},
        {"below clip", &image.info, Rect{2, 7, 6, 9}},     {"source 0 wide", &noWidth, Rect{0, 0, 8, 8}},
        {"source 0 high", &noHeight, Rect{0, 0, 8, 8}},
    };
    for (const auto& c : cases) {
        Target8 target(8, 8, background);
        // One pixel inside the canvas on each side, so a draw that wrongly passed the clip test
        // would still leave a visible mark in the border.
        target.canvas.clip = Rect{1, 1, 7, 7};
        const Bytes before = target.all();
        target.canvas.drawImageScaled(*c.source, c.target);
        target.canvas.drawImageScaledRemapped(*c.source, c.target, table);
        target.canvas.drawImageScaledBlended(*c.source, c.target, set);
        EXPECT_EQ(target.all(), before) << c.what;
    }
}

// A target 40000 pixels wide: its edge difference does not fit 16 bits, and
// wrapped it would give a negative step that samples before the row.
TEST(DrawImageScaled, TargetWiderThan32767PixelsSamplesForwards) {
    Pixels image(PixelFormat::Indexed8, 8000, 1);
    // The numbers 1 to 251 repeat with a period other than 256, so columns 256 apart hold
    // different values and a column number cut to 8 bits would be noticed.
    for (int x = 0; x < 8000; ++x) image.at(x, 0) = static_cast<uint8_t>(x % 251 + 1);
    // Each edge fits 16 bits on its own; only the difference, 40000, does not, and would wrap to
    // -25536.
    const Rect wide{-20000, 0, 20000, 1};
    Target8 target(16, 1, background);
    target.canvas.drawImageScaled(image.info, wide);
    // 2048000 / 40000 is 51.2, cut to 51. The last target column then samples (25 + 39999 * 51) >>
    // 8 = 7968, still inside the 8000 source columns.
    const int stepX = (8000 << 8) / 40000;
    Bytes expected;
    for (int x = 0; x < 16; ++x) {
        // Canvas column 0 is column 20000 of the target, so sampling starts there: (25 + 20000 *
        // 51) >> 8 = 3984, and 3984 % 251 + 1 = 220.
        const int column = (stepX / 2 + (x + 20000) * stepX) >> 8;
        expected.push_back(static_cast<uint8_t>(column % 251 + 1));
    }
    EXPECT_EQ(target.row(0), expected);
}

// On an indexed canvas, 16- and 24-bit sources go through the canvas palette's
// nearest colour; a transparent source skips its all-zero pixels.
TEST(DrawImageScaled, TruecolourSourcesTakeTheNearestPaletteIndex) {
    Palette palette;
    // A grey ramp, with entry i holding i in all three channels, leaves no saturated colour to
    // compete with the red added next.
    for (int i = 0; i < 256; ++i) {
        const ColourTriple c{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
        palette.setColours(&c, i, 1);
    }
    // Channels run blue, green, red. This has to follow the loop, which would otherwise put grey
    // back into entry 77.
    const ColourTriple red{0, 0, 248};
    palette.setColours(&red, 77, 1);

    Pixels rgb(PixelFormat::Rgb555, 2, 1, 1);
    // Here at() addresses bytes, not pixels: columns 0 and 1 are the low and high byte of the
    // first 16-bit pixel, 2 and 3 those of the second.
    rgb.at(0, 0) = 0x00;
    rgb.at(1, 0) = 0x7C;  // 0x7C00: pure red
    rgb.at(2, 0) = 0x00;
    rgb.at(3, 0) = 0x00;
    Pixels bgr(PixelFormat::Bgr24, 2, 1, 1);
    for (int i = 0; i < 6; ++i) bgr.bytes[static_cast<size_t>(i)] = 0;
    // Red is the third byte of a pixel. 250 is not exactly the palette's 248, so index 77 is found
    // only by a nearest match.
    bgr.bytes[2] = 250;  // red, then an all-zero pixel

    for (const RasterInfo* image : {&rgb.info, &bgr.info}) {
        Target8 target(4, 1, background, &palette);
        target.canvas.drawImageScaled(*image, Rect{0, 0, 4, 1});
        // Two source pixels over four columns give a step of 128, so each is drawn twice. Were the
        // all-zero pixel not skipped, it would match black at index 0 instead of leaving the
        // background.
        EXPECT_EQ(target.row(0), (Bytes{77, 77, background, background}))
            << "format " << int{static_cast<uint8_t>(image->format)};

        // The same draw on a canvas with no palette has nothing to match colours against.
        Target8 noPalette(4, 1, background);
        noPalette.canvas.drawImageScaled(*image, Rect{0, 0, 4, 1});
        EXPECT_EQ(noPalette.row(0), Bytes(4, background)) << "without a palette nothing is drawn";
    }
}

}  // namespace
}  // namespace graphics
