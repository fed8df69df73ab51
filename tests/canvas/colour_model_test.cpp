// Colour conversions of the indexed, 16-bit and 24-bit colour models, with and
// without a palette on the raster.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"
#include "graphics/canvas/canvas16_base.h"
#include "graphics/canvas/canvas24_base.h"

namespace palette8_test {
namespace {

using graphics::Canvas8;
using graphics::Palette;

using Bgr = std::array<uint8_t, 3>;

// 16-bit pixels in memory through the three primitives only.
class Memory16 : public graphics::Canvas16Base {
public:
    using Canvas16Base::Canvas16Base;
    void plot(int32_t x, int32_t y) override { putPixel555(x, y, color); }
    // Writes the low byte first by hand, so the layout depends neither on the host's byte order
    // nor on the address being even.
    void putPixel555(int32_t x, int32_t y, uint16_t value) override {
        uint8_t* p = at(x, y);
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
    }
    uint16_t getPixel555(int32_t x, int32_t y) override {
        const uint8_t* p = at(x, y);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }

private:
    // The pitch counts bytes while x counts pixels, hence the factor 2. Nothing is checked against
    // the raster's size, so callers must keep x and y inside it.
    uint8_t* at(int32_t x, int32_t y) const { return raster.pixels + y * raster.pitch + 2 * x; }
};

// 24-bit pixels in memory through the three primitives only.
class Memory24 : public graphics::Canvas24Base {
public:
    using Canvas24Base::Canvas24Base;
    // Takes blue from bits 0-7 of color, green from bits 8-15 and red from bits 16-23. The top
    // byte has no place in the pixel and is dropped.
    void plot(int32_t x, int32_t y) override {
        const uint8_t bgr[3] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                                static_cast<uint8_t>(color >> 16)};
        putPixelBgr(x, y, bgr);
    }
    void putPixelBgr(int32_t x, int32_t y, const uint8_t* bgr) override {
        uint8_t* p = at(x, y);
        p[0] = bgr[0];
        p[1] = bgr[1];
        p[2] = bgr[2];
    }
    void getPixelBgr(int32_t x, int32_t y, uint8_t* out) override {
        const uint8_t* p = at(x, y);
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    }

private:
    uint8_t* at(int32_t x, int32_t y) const { return raster.pixels + y * raster.pitch + 3 * x; }
};

// Fills the result with 0xAA first, so that a call which leaves the buffer alone shows up as three
// 0xAA bytes and not as black.
Bgr colourBgr(graphics::Canvas& canvas) {
    Bgr out{0xAA, 0xAA, 0xAA};
    canvas.getColorBgr(out.data());
    return out;
}

Bgr pixelBgr(graphics::Canvas& canvas, int x, int y) {
    Bgr out{0xAA, 0xAA, 0xAA};
    canvas.getPixelBgr(x, y, out.data());
    return out;
}

TEST(Canvas8Colours, PixelBgrGoesThroughFifteenBitsWhileColourBgrIsExact) {
    Palette palette = exactPalette();
    const graphics::ColourTriple grey{0x0F, 0x0F, 0x0F};
    palette.setColours(&grey, 5, 1);
    Pixels p(PixelFormat::Indexed8, 4, 4, 0, 5);
    p.info.palette = &palette;
    Canvas8 canvas(p.info);
    canvas.setColorIndex(5);
    // The pixel path cuts each channel to five bits: 0x0F >> 3 is 1, and 1 << 3 gives 0x08. The
    // colour path below returns the palette's own 0x0F.
    EXPECT_EQ(pixelBgr(canvas, 1, 1), (Bgr{0x08, 0x08, 0x08}));
    EXPECT_EQ(colourBgr(canvas), (Bgr{0x0F, 0x0F, 0x0F}));
    EXPECT_EQ(canvas.getColor555(), palette.colours555[5]);
    EXPECT_EQ(canvas.getPixel555(0, 0), palette.colours555[5]);
    EXPECT_EQ(canvas.getPixelRaw(0, 0), 5u);
}

TEST(Canvas8Colours, NearestIndexUsesTheInverseTableWhenThereIsOne) {
    Palette palette = exactPalette();
    Pixels p(PixelFormat::Indexed8, 2, 1);
    p.info.palette = &palette;
    Canvas8 canvas(p.info);

    // The colour follows from the index: 77 is 2 * 32 + 13, so blue is 13 * 8 and green 2 * 8,
    // with red at 0x80.
    const uint8_t entry77[3] = {13 * 8, 2 * 8, 0x80};
    canvas.setColorBgr(entry77);
    EXPECT_EQ(canvas.getColorIndex(), 77) << "searched";
    canvas.putPixelBgr(0, 0, entry77);
    EXPECT_EQ(p.at(0, 0), 77);

    // One entry for each of the 32768 15-bit colours, all 42, so a result of 42 shows that the
    // table was read. The palette gets only a raw pointer, so the vector has to outlive the calls
    // below.
    std::vector<uint8_t> inverse(32768, 42);
    palette.inverse = inverse.data();
    canvas.setColor555(0x1234);
    EXPECT_EQ(canvas.getColorIndex(), 42) << "from the inverse table";
    // With bit 15 left in, the lookup would use 0x9234, or 37428, which lies beyond the 32768
    // entries.
    canvas.setColor555(0x8000 | 0x1234);  // bit 15 is not part of the colour
    EXPECT_EQ(canvas.getColorIndex(), 42);
    canvas.putPixel555(1, 0, 0x7FFF);
    EXPECT_EQ(p.at(1, 0), 42);
    // An index has eight bits, so 0x1FF is kept as 0xFF.
    canvas.setColorRaw(0x1FF);
    EXPECT_EQ(canvas.getColorRaw(), 0xFFu);
}

TEST(Canvas8Colours, WithoutPaletteConversionsDoNothingOrGiveZero) {
    // The fill of 9 and the colour index 3 are both nonzero, so a value left untouched can be told
    // from a conversion that gives zero.
    Pixels p(PixelFormat::Indexed8, 2, 1, 0, 9);
    Canvas8 canvas(p.info);
    canvas.setColorIndex(3);
    canvas.setColor555(0x7FFF);
    const uint8_t white[3] = {255, 255, 255};
    canvas.setColorBgr(white);
    EXPECT_EQ(canvas.getColorIndex(), 3);
    EXPECT_EQ(canvas.getColor555(), 0);
    EXPECT_EQ(colourBgr(canvas), (Bgr{0xAA, 0xAA, 0xAA})) << "not written";
    canvas.putPixel555(0, 0, 0x7FFF);
    canvas.putPixelBgr(1, 0, white);
    EXPECT_EQ(p.at(0, 0), 9);
    EXPECT_EQ(p.at(1, 0), 9);
    EXPECT_EQ(canvas.getPixel555(0, 0), 0);
    EXPECT_EQ(pixelBgr(canvas, 0, 0), (Bgr{0xAA, 0xAA, 0xAA})) << "not written";
}

TEST(Canvas16Colours, ConvertsThroughRgb555) {
    Pixels p(PixelFormat::Rgb555, 2, 1);
    Memory16 canvas(p.info);
    const uint8_t bgr[3] = {0xFF, 0x80, 0x08};
    canvas.setColorBgr(bgr);
    // Blue 0xFF >> 3 is 31, green 0x80 >> 3 is 16 and red 0x08 >> 3 is 1; 1 << 10 | 16 << 5 | 31
    // is 0x061F.
    EXPECT_EQ(canvas.getColor555(), 0x061F);
    EXPECT_EQ(colourBgr(canvas), (Bgr{0xF8, 0x80, 0x08}));
    // The upper half, 0xABCD, does not fit a 16-bit pixel and is lost.
    canvas.putPixelRaw(1, 0, 0xABCD7FFF);
    EXPECT_EQ(canvas.getPixelRaw(1, 0), 0x7FFFu);
    EXPECT_EQ(pixelBgr(canvas, 1, 0), (Bgr{0xF8, 0xF8, 0xF8}));
    canvas.setColorIndex(4);
    EXPECT_EQ(canvas.getColor555(), 0x061F) << "no palette: unchanged";
    EXPECT_EQ(canvas.getPixelIndex(1, 0), 0) << "no palette";
    EXPECT_EQ(canvas.getColorIndex(), 0) << "no palette";
    canvas.putPixelIndex(0, 0, 4);
    EXPECT_EQ(canvas.getPixel555(0, 0), 0) << "no palette: not drawn";

    Palette palette = exactPalette();
    // The palette is attached after construction, so the conversions have to look it up when they
    // are called.
    canvas.raster.palette = &palette;
    canvas.setColorIndex(200);
    EXPECT_EQ(canvas.getColor555(), palette.colours555[200]);
    EXPECT_EQ(canvas.getColorIndex(), 200);
    canvas.putPixelIndex(0, 0, 100);
    EXPECT_EQ(canvas.getPixelIndex(0, 0), 100);
}

TEST(Canvas24Colours, KeepsThreeBytesAndTheRawTopByte) {
    Pixels p(PixelFormat::Bgr24, 2, 1);
    Memory24 canvas(p.info);
    canvas.setColor555(0x7FFF);
    EXPECT_EQ(colourBgr(canvas), (Bgr{0xF8, 0xF8, 0xF8}));
    EXPECT_EQ(canvas.getColor555(), 0x7FFF);
    canvas.putPixelRaw(0, 0, 0x00112233);
    EXPECT_EQ(p.bytes[0], 0x33);
    EXPECT_EQ(p.bytes[1], 0x22);
    EXPECT_EQ(p.bytes[2], 0x11);
    EXPECT_EQ(canvas.getPixelRaw(0, 0), 0x00112233u);
    canvas.putPixelRaw(1, 0, 0xFF112233);
    EXPECT_EQ(canvas.getPixelRaw(1, 0), 0x00112233u) << "bits 24-31 are not stored";
    // Plants a nonzero top byte. Setting the colour by BGR or by index replaces only bits 0-23, so
    // 0xAB must still be there after both.
    canvas.setColorRaw(0xAB000000);
    const uint8_t bgr[3] = {1, 2, 3};
    canvas.setColorBgr(bgr);
    EXPECT_EQ(canvas.getColorRaw(), 0xAB030201u);
    // 0x7C00 is red 31 alone, and red is the third byte: 31 * 8 is 0xF8.
    canvas.putPixel555(1, 0, 0x7C00);
    EXPECT_EQ(pixelBgr(canvas, 1, 0), (Bgr{0, 0, 0xF8}));
    EXPECT_EQ(canvas.getPixelIndex(1, 0), 0) << "no palette";

    Palette palette = exactPalette();
    canvas.raster.palette = &palette;
    canvas.setColorIndex(60);
    // 60 is 1 * 32 + 28, which gives green 8 and blue 28 * 8 under the kept top byte.
    EXPECT_EQ(canvas.getColorRaw(), 0xAB000000u | 0x80u << 16 | 8u << 8 | 28u * 8);
    EXPECT_EQ(canvas.getColorIndex(), 60);
    canvas.putPixelIndex(0, 0, 61);
    EXPECT_EQ(canvas.getPixelIndex(0, 0), 61);
}

}  // namespace
}  // namespace palette8_test
