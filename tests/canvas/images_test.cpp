// Image draws of the four formats on Canvas8, format dispatch, the factory and
// the read operations.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"
#include "graphics/canvas/canvas16.h"
#include "graphics/canvas/canvas24.h"

namespace palette8_test {
namespace {

using graphics::Canvas;
using graphics::Canvas8;
using graphics::Palette;
using graphics::Rect;

// createCanvas hands over a raw pointer, which each successful case puts in a unique_ptr at once.
// The casts check the concrete class, since a wrong class would still convert to Canvas.
TEST(CreateCanvas, MakesASurfaceForEachDrawableFormatOnly) {
    Pixels p(PixelFormat::Indexed8, 320, 200);
    std::unique_ptr<Canvas> canvas(graphics::createCanvas(p.info));
    ASSERT_NE(canvas, nullptr);
    auto* canvas8 = dynamic_cast<Canvas8*>(canvas.get());
    ASSERT_NE(canvas8, nullptr);
    EXPECT_EQ(canvas8->clip, (Rect{0, 0, 320, 200}));
    EXPECT_EQ(canvas8->color, 0);
    // The canvas draws straight into the caller's buffer and keeps no copy of it, so the buffer
    // has to outlive the canvas.
    EXPECT_EQ(canvas8->raster.pixels, p.bytes.data());

    Pixels rgb(PixelFormat::Rgb555, 3, 2);
    std::unique_ptr<Canvas> canvas16(graphics::createCanvas(rgb.info));
    ASSERT_NE(dynamic_cast<graphics::Canvas16*>(canvas16.get()), nullptr);
    EXPECT_EQ(canvas16->clip, (Rect{0, 0, 3, 2}));
    EXPECT_EQ(canvas16->getColorRaw(), 0u);
    Pixels bgr(PixelFormat::Bgr24, 4, 5);
    std::unique_ptr<Canvas> canvas24(graphics::createCanvas(bgr.info));
    ASSERT_NE(dynamic_cast<graphics::Canvas24*>(canvas24.get()), nullptr);
    EXPECT_EQ(canvas24->clip, (Rect{0, 0, 4, 5}));
    EXPECT_EQ(canvas24->getColorRaw(), 0u);

    // These codes must give null instead of a canvas, though size and pixel memory are valid; only
    // the format differs from the first case.
    for (int code : {3, 4, 5, 6, 7}) {
        RasterInfo other = p.info;
        other.format = static_cast<PixelFormat>(code);
        EXPECT_EQ(graphics::createCanvas(other), nullptr) << "format " << code;
    }
}

TEST(DrawIndexed8, TransparentSkipsZerosAndOpaqueWritesThem) {
    // A pitch of 4 for 3 pixels leaves one padding byte per row, so code that stepped by the width
    // would read the second row from the wrong place.
    Pixels image(PixelFormat::Indexed8, 3, 2, 4);
    const uint8_t rows[2][3] = {{0, 4, 0}, {5, 0, 6}};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) image.at(j, i) = rows[i][j];
    }
    image.at(3, 0) = 99;  // padding is never drawn
    for (bool transparent : {true, false}) {
        image.info.transparent = transparent;
        Pixels direct(PixelFormat::Indexed8, 5, 4, 0, 0xEE);
        Pixels generic(PixelFormat::Indexed8, 5, 4, 0, 0xEE);
        Canvas8 canvas(direct.info);
        GenericCanvas8 reference(generic.info);
        canvas.drawIndexed8(image.info, 1, 1);
        reference.drawIndexed8(image.info, 1, 1);
        // The value expected wherever the image holds 0: the 0xEE background shows through when
        // transparent, and a 0 is written when opaque.
        const uint8_t keep = transparent ? 0xEE : 0;
        const std::vector<uint8_t> expected = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
                                               0xEE, keep, 4,    keep, 0xEE,  //
                                               0xEE, 5,    keep, 6,    0xEE,  //
                                               0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(direct.bytes, expected) << "Canvas8, transparent " << transparent;
        EXPECT_EQ(generic.bytes, expected) << "generic, transparent " << transparent;
    }
}

TEST(DrawRgb555AndBgr24, BecomeNearestIndicesAndNeedAPalette) {
    // Entries 37 and 200 are encoded from this palette's own colours, so the nearest match has to
    // return exactly these indices.
    Palette palette = exactPalette();
    Pixels rgb(PixelFormat::Rgb555, 3, 1);
    Pixels bgr(PixelFormat::Bgr24, 3, 1);
    const int entries[3] = {37, -1, 200};  // -1: an all-zero pixel
    for (int j = 0; j < 3; ++j) {
        const uint16_t v = entries[j] < 0 ? 0 : graphics::toRgb555(exactColour(entries[j]));
        // The 16-bit value is stored low byte first, and the 24-bit pixel below as blue, green,
        // red.
        rgb.bytes[2 * j] = static_cast<uint8_t>(v);
        rgb.bytes[2 * j + 1] = static_cast<uint8_t>(v >> 8);
        const graphics::ColourTriple c = entries[j] < 0 ? graphics::ColourTriple{} : exactColour(entries[j]);
        bgr.bytes[3 * j] = c.blue;
        bgr.bytes[3 * j + 1] = c.green;
        bgr.bytes[3 * j + 2] = c.red;
    }
    for (bool transparent : {true, false}) {
        rgb.info.transparent = bgr.info.transparent = transparent;
        for (const RasterInfo* image : {&rgb.info, &bgr.info}) {
            SCOPED_TRACE(testing::Message() << "format " << int(image->format) << ", transparent " << transparent);
            Pixels target(PixelFormat::Indexed8, 3, 1, 0, 0xEE);
            Canvas8 canvas(target.info);
            // The first draw has no palette to match against and must leave the target alone. The
            // second uses the same canvas and target after the palette is set, so the lookup has
            // to consult the canvas's raster at the time of the draw.
            canvas.drawImage(*image, 0, 0);
            EXPECT_EQ(target.bytes, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE})) << "no palette: nothing drawn";
            canvas.raster.palette = &palette;
            canvas.drawImage(*image, 0, 0);
            // Colour (0, 0, 0) is nearest to entry 0 (blue 0, green 0, red 0x80).
            EXPECT_EQ(target.bytes, (std::vector<uint8_t>{37, static_cast<uint8_t>(transparent ? 0xEE : 0), 200}));
        }
    }
}

TEST(DrawImage, DispatchesByFormatAndIgnoresUnassignedFormats) {
    Pixels target(PixelFormat::Indexed8, 4, 4, 0, 0xEE);
    Canvas8 canvas(target.info);
    canvas.clip = Rect{1, 1, 3, 3};
    for (int code : {3, 4, 5, 7, 200}) {
        // With a null pixel pointer, an operation that tried to read or write this image would
        // most likely crash instead of merely giving a wrong result.
        RasterInfo image(static_cast<PixelFormat>(code), 2, 2);  // pixels null: must not be touched
        canvas.drawImage(image, 0, 0);
        canvas.drawImageClipped(image, 0, 0);
        canvas.readImage(image, 0, 0);
        canvas.readImageClipped(image, 0, 0);
    }
    EXPECT_EQ(target.bytes, std::vector<uint8_t>(16, 0xEE));

    std::vector<uint8_t> packed = {0x02, 0x07, 0x82, 0x08, 0x09, 0};
    // The picture is 7 7 over 8 9. The unclipped draw at (0, 0) places all four pixels in spite of
    // the clip. The clipped draw at (2, 0) covers columns 2 and 3 of rows 0 and 1, of which only
    // (2, 1) lies inside the clip, so a single 8 is added.
    canvas.drawImage(packedImage(packed, 2, 2, false), 0, 0);
    canvas.drawImageClipped(packedImage(packed, 2, 2, false), 2, 0);
    const std::vector<uint8_t> expected = {7,    7,    0xEE, 0xEE, 8,    9,    8,    0xEE,
                                           0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(target.bytes, expected);
}

TEST(Read, CopiesPixelsInEachTargetFormat) {
    Palette palette = exactPalette();
    Pixels source(PixelFormat::Indexed8, 4, 3);
    // Each pixel is 30 plus its position, so a value tells where it was read: (1, 1) is position 1
    // * 4 + 1 = 5 and holds 35.
    for (int i = 0; i < 12; ++i) source.bytes[i] = static_cast<uint8_t>(30 + i);
    source.info.palette = &palette;
    Canvas8 canvas(source.info);

    // The target's size sets how much is read. Its rows are 3 bytes apart for 2 pixels, and the
    // third byte must keep its 0xEE.
    Pixels indexed(PixelFormat::Indexed8, 2, 2, 3, 0xEE);
    canvas.readImage(indexed.info, 1, 1);
    EXPECT_EQ(indexed.bytes, (std::vector<uint8_t>{35, 36, 0xEE, 39, 40, 0xEE}));

    Pixels rgb(PixelFormat::Rgb555, 2, 1);
    canvas.readImage(rgb.info, 2, 0);
    EXPECT_EQ(rgb.bytes[0] | rgb.bytes[1] << 8, palette.colours555[32]);
    EXPECT_EQ(rgb.bytes[2] | rgb.bytes[3] << 8, palette.colours555[33]);

    Pixels bgr(PixelFormat::Bgr24, 1, 1);
    canvas.readImage(bgr.info, 3, 2);
    // Pixel (3, 2) is position 2 * 4 + 3 = 11 and holds index 41.
    const graphics::ColourTriple c = exactColour(41);
    EXPECT_EQ(bgr.bytes, (std::vector<uint8_t>{c.blue, c.green, c.red}));

    // Converting an index to a 24-bit colour needs the canvas's palette, so without one the read
    // must leave the target as it was.
    canvas.raster.palette = nullptr;
    Pixels untouched(PixelFormat::Bgr24, 1, 1, 0, 0xEE);
    canvas.readImage(untouched.info, 0, 0);
    EXPECT_EQ(untouched.bytes, std::vector<uint8_t>(3, 0xEE)) << "no palette: nothing written";
}

TEST(RemapRect, IdentityLeavesTheCanvasAndATableChangesOnlyTheRectangle) {
    Pixels p(PixelFormat::Indexed8, 5, 4, 6);
    for (size_t i = 0; i < p.bytes.size(); ++i) p.bytes[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> before = p.bytes;
    uint8_t identity[256];
    uint8_t invert[256];
    for (int i = 0; i < 256; ++i) {
        identity[i] = static_cast<uint8_t>(i);
        // 255 - v equals v for no whole number, so every pixel in the rectangle has to change and
        // a skipped one cannot pass unnoticed.
        invert[i] = static_cast<uint8_t>(255 - i);
    }
    Canvas8 canvas(p.info);
    canvas.remapRect(Rect{0, 0, 5, 4}, identity);
    EXPECT_EQ(p.bytes, before);
    canvas.remapRect(Rect{1, 1, 3, 3}, invert);
    for (int y = 0; y < 4; ++y) {
        // Runs to 6 and not 5, so the padding byte at the end of each row is checked too.
        for (int x = 0; x < 6; ++x) {
            const uint8_t old = before[y * 6 + x];
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(p.at(x, y), inside ? 255 - old : old) << "pixel " << x << ", " << y;
        }
    }
}

TEST(Runs, EmptyAndReversedRunsDrawNothingOnEverySurface) {
    Pixels direct(PixelFormat::Indexed8, 6, 6);
    Pixels generic(PixelFormat::Indexed8, 6, 6);
    Canvas8 canvas(direct.info);
    GenericCanvas8 reference(generic.info);
    // Runs exclude their end, so 4 to 4 is empty, and a reversed run such as 4 to 1 is not swapped
    // round. The rectangles do the same with equal left and right and with a bottom above the top.
    // The buffers start at 0 and the colour is 1, so a single written pixel would show.
    for (Canvas* c : {static_cast<Canvas*>(&canvas), static_cast<Canvas*>(&reference)}) {
        c->setColorIndex(1);
        c->hLine(2, 4, 4);
        c->hLine(2, 4, 1);
        c->vLine(2, 4, 4);
        c->vLine(2, 5, 1);
        c->fillRect(Rect{3, 3, 3, 5});
        c->fillRect(Rect{3, 3, 5, 2});
    }
    EXPECT_EQ(direct.bytes, std::vector<uint8_t>(36, 0));
    EXPECT_EQ(generic.bytes, std::vector<uint8_t>(36, 0));
}

TEST(ClipChange, ConfinesClippedOperationsAndNotUnclippedOnes) {
    Pixels p(PixelFormat::Indexed8, 8, 8);
    Canvas8 canvas(p.info);
    canvas.clip = Rect{2, 2, 4, 4};
    canvas.setColorIndex(1);
    canvas.fillRectClipped(Rect{0, 0, 8, 8});
    int inked = 0;
    // Each comparison adds 0 or 1, so this counts the drawn pixels: the clip from 2 to 4 on both
    // axes leaves 2 by 2 = 4.
    for (uint8_t b : p.bytes) inked += b != 0;
    EXPECT_EQ(inked, 4);
    // Row 0 lies wholly outside the clip, so finding its last pixel drawn shows that the plain
    // form ignores the clip.
    canvas.fillRect(Rect{0, 0, 8, 1});
    EXPECT_EQ(p.at(7, 0), 1);
}

// Transparent rows go through blocks, words and single bytes by length; at
// every length and every position a lone zero keeps its target byte, and the
// bytes beside it, whatever their top and low bits, are drawn.
TEST(DrawIndexed8, TransparentRowsOfEveryLengthKeepExactlyTheZeros) {
    const uint8_t values[] = {0x01, 0x7F, 0x80, 0xFF, 0x81, 0xFE};
    for (int width = 1; width <= 40; ++width) {
        for (int zeroAt = 0; zeroAt < width; ++zeroAt) {
            Pixels image(PixelFormat::Indexed8, width, 1, 0);
            image.info.transparent = 1;
            // Adding zeroAt shifts the sequence, so the values next to the zero change with its
            // position. At width 1 the zero is the whole row and nothing may be drawn.
            for (int j = 0; j < width; ++j) image.at(j, 0) = j == zeroAt ? 0 : values[(j + zeroAt) % 6];
            // The target is two pixels wider and the image is drawn at x = 1, which leaves a guard
            // byte on each side to reveal a block or word write that runs over the row's ends.
            Pixels target(PixelFormat::Indexed8, width + 2, 1, 0, 0xEE);
            Canvas8 canvas(target.info);
            canvas.drawIndexed8(image.info, 1, 0);
            std::vector<uint8_t> expected(static_cast<size_t>(width + 2), 0xEE);
            for (int j = 0; j < width; ++j) {
                if (j != zeroAt) expected[static_cast<size_t>(j + 1)] = image.at(j, 0);
            }
            ASSERT_EQ(std::vector<uint8_t>(target.bytes.begin(), target.bytes.begin() + width + 2), expected)
                << "width " << width << ", zero at " << zeroAt;
        }
    }
}

}  // namespace
}  // namespace palette8_test
