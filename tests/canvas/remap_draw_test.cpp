// Remapped image draws: the transparency test, the formats they take, packed
// data that ends early or is too wide, and the palette handed to the spans.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/spans_fixtures.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/core/palette.h"
#include "graphics/core/run_decoder.h"

namespace graphics {
namespace {

using spans_test::Pixels;
using spans_test::Target8;
using Bytes = std::vector<uint8_t>;

// The value 64 is none of the results the draws below can leave (7, 9, 50, 103, 105, 109), so a
// pixel still holding it was not drawn.
constexpr uint8_t background = 0x40;

// 0 becomes 7, every other value v becomes v + 100.
struct ZeroToSeven {
    uint8_t table[256];
    ZeroToSeven() {
        // The cast wraps at 256, so 156 maps to 0 and 255 to 99. The loop also writes 100 to entry
        // 0, so the 7 has to be stored after it.
        for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + 100);
        table[0] = 7;
    }
};

// Source row 0, 3, 0, 5 tells the two possible orders apart. With 0 transparent and x 2, the zeros
// must show 7: they pass through the table and are not skipped, because the flag is off. With the
// flag on they must stay background, although their table entry, 7, is not zero. A test made on
// the table's result would draw 7 there.
TEST(DrawImageRemapped, TransparencyIsTestedOnTheSourceValueBeforeTheTable) {
    const ZeroToSeven remap;
    struct Case {
        bool packed;
        uint8_t transparent;
        int x;  // -1 crosses the clip's left edge
        // The whole eight-pixel canvas row. At x 2 the four source pixels land on columns 2 to 5.
        // At x -1 the leading 0 falls off the left edge and the 3 lands on column 0 as 103.
        Bytes expected;
    } cases[] = {
        {false, 1, 2, {background, background, background, 103, background, 105, background, background}},
        {false, 1, -1, {103, background, 105, background, background, background, background, background}},
        {true, 1, 2, {background, background, background, 103, background, 105, background, background}},
        {true, 1, -1, {103, background, 105, background, background, background, background, background}},
        {false, 0, 2, {background, background, 7, 103, 7, 105, background, background}},
        {true, 0, -1, {103, 7, 105, background, background, background, background, background}},
    };
    for (const auto& c : cases) {
        Pixels image(PixelFormat::Indexed8, 4, 1, c.transparent);
        const uint8_t row[] = {0, 3, 0, 5};
        std::copy(std::begin(row), std::end(row), image.row(0));
        // Packing reads the pixels through image.info, so it has to follow the copy of the row.
        // The vector is a local of the loop body and so stays alive through the draw.
        std::vector<uint8_t> packed = spans_test::packRows(image.info);
        const RasterInfo source = c.packed ? spans_test::packedInfo(packed, image.info) : image.info;
        Target8 target(8, 1, background);
        target.canvas.drawImageRemappedClipped(source, c.x, 0, remap.table);
        EXPECT_EQ(target.row(0), c.expected)
            << (c.packed ? "packed" : "Indexed8") << " transparent " << int{c.transparent} << " at x " << c.x;
    }
}

TEST(DrawImageRemapped, FormatsOtherThanIndexed8AndRunPacked8DrawNothing) {
    const ZeroToSeven remap;
    const ColorRemapSet set;
    Pixels rgb(PixelFormat::Rgb555, 2, 2);
    Pixels bgr(PixelFormat::Bgr24, 2, 2);
    // Read as palette indices, these bytes would map to 0x33 + 100 = 151, which differs from the
    // background and would show up in a remapped draw.
    for (auto& b : rgb.bytes) b = 0x33;
    for (auto& b : bgr.bytes) b = 0x33;
    // Format 4 has no pixels at all: a draw that read them would crash.
    RasterInfo unassigned(static_cast<PixelFormat>(4), 2, 2);
    for (const RasterInfo* image : {&rgb.info, &bgr.info, &unassigned}) {
        // The 2 by 2 image at (1, 1) lies wholly inside the 4 by 4 canvas, so nothing drawn can
        // only mean the format was refused, not that the image was clipped away.
        Target8 target(4, 4, background);
        const Bytes before = target.all();
        target.canvas.drawImageRemapped(*image, 1, 1, remap.table);
        target.canvas.drawImageRemappedClipped(*image, 1, 1, remap.table);
        target.canvas.drawImageBlended(*image, 1, 1, set);
        target.canvas.drawImageBlendedClipped(*image, 1, 1, set);
        EXPECT_EQ(target.all(), before) << "format " << int{static_cast<uint8_t>(image->format)};
    }
}

// Two rows of data, then the end marker, for an image that claims four rows.
TEST(DrawImageRemapped, PackedDataThatEndsEarlyLeavesTheRemainingRowsUndrawn) {
    const ZeroToSeven remap;
    ColorRemapSet set;
    // An assertion rather than an expectation, because the next line writes through the table and
    // must not run if there is none.
    ASSERT_TRUE(set.ensureOwnTable(9));
    // With all 256 entries alike, a blended source pixel of 9 gives 50 whichever entry of table 9
    // is read, so the result does not depend on the background.
    for (int t = 0; t < 256; ++t) set.ownTable(9)[t] = 50;
    // Each pair is a run length and a value: three pixels of 9 fill one row of width 3, twice, and
    // the 0 ends the data.
    std::vector<uint8_t> data = {3, 9, 3, 9, 0};
    RasterInfo image;
    image.pixels = data.data();
    image.format = PixelFormat::RunPacked8;
    image.width = 3;
    image.height = 4;
    image.pitch = 3;
    // The true length of the data, 5 bytes, not the 3 * 4 = 12 that width and height suggest.
    image.size = static_cast<int32_t>(data.size());

    // The name selects exactly one of the calls below and also decides the expected width. The
    // value is what source pixel 9 turns into: 9 unchanged, 9 + 100 = 109 through the remap table,
    // or 50 through the blend table.
    struct Case {
        const char* draw;
        uint8_t drawn;
    } cases[] = {{"remapped", 109}, {"remapped clipped", 109}, {"blended", 50},       {"blended clipped", 50},
                 {"scaled", 9},     {"scaled remapped", 109},  {"scaled blended", 50}};
    for (const auto& c : cases) {
        Target8 target(3, 4, background);
        Canvas8& canvas = target.canvas;
        const std::string draw = c.draw;
        canvas.clip = Rect{0, 0, 2, 4};  // crossed on the right, so the clipped paths clip
        const Rect all{0, 0, 3, 4};
        // The draws without "clipped" in their name run under the same narrow clip, yet are
        // expected to fill all three columns, since they do not consult it.
        if (draw == "remapped") canvas.drawImageRemapped(image, 0, 0, remap.table);
        if (draw == "remapped clipped") canvas.drawImageRemappedClipped(image, 0, 0, remap.table);
        if (draw == "blended") canvas.drawImageBlended(image, 0, 0, set);
        if (draw == "blended clipped") canvas.drawImageBlendedClipped(image, 0, 0, set);
        // Scaled draws do respect the clip, so it is opened to the full canvas first. Left at 2,
        // it would keep column 2 at background and break the width of 3 expected below.
        canvas.clip = all;
        if (draw == "scaled") canvas.drawImageScaled(image, all);
        if (draw == "scaled remapped") canvas.drawImageScaledRemapped(image, all, remap.table);
        if (draw == "scaled blended") canvas.drawImageScaledBlended(image, all, set);
        const int drawnWidth = draw.find("clipped") != std::string::npos ? 2 : 3;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Rows 2 and 3 have no data behind them and must keep the background, as must
                // column 2 in the clipped draws.
                const uint8_t expected = y < 2 && x < drawnWidth ? c.drawn : background;
                EXPECT_EQ(target.pixels.at(x, y), expected) << c.draw << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(DrawImageRemapped, PackedImageWiderThanTheRowBufferDrawsNothing) {
    const ZeroToSeven remap;
    const ColorRemapSet set;
    // One pixel more than the row buffer holds, the smallest width that has to be refused.
    Pixels wide(PixelFormat::Indexed8, rowBufferSize + 1, 2);
    for (auto& b : wide.bytes) b = 5;
    std::vector<uint8_t> packed = spans_test::packRows(wide.info);
    const RasterInfo image = spans_test::packedInfo(packed, wide.info);
    Target8 target(8, 4, background);
    const Bytes before = target.all();
    // These positions keep part of the image on the canvas, so clipping cannot explain an empty
    // result. At -rowBufferSize the last column falls on canvas column 0; with 4 added, the last
    // five columns fall on 0 to 4.
    target.canvas.drawImageRemapped(image, -rowBufferSize, 0, remap.table);
    target.canvas.drawImageRemappedClipped(image, -rowBufferSize + 4, 0, remap.table);
    target.canvas.drawImageBlendedClipped(image, -rowBufferSize + 4, 0, set);
    target.canvas.drawImageScaled(image, Rect{0, 0, 8, 4});
    target.canvas.drawImageScaledBlended(image, Rect{0, 0, 8, 4}, set);
    EXPECT_EQ(target.all(), before);
}

// Records the palette each span is handed.
class PaletteSpy : public Canvas8 {
public:
    using Canvas8::Canvas8;
    // Holds the bare pointers, so the check is on which palette object arrives, not on equal
    // colours. The palettes have to outlive the spy.
    std::vector<const Palette*> seen;
    // None of these overrides calls the base class, so the draws only record and write no pixels.
    void remapSpan(const RowSpan& span, const uint8_t*) override { seen.push_back(span.palette); }
    void blendSpan(const RowSpan& span, const ColorRemapSet&) override { seen.push_back(span.palette); }
    void scaleSpanIndexed8(const ScaledSpan& span) override { seen.push_back(span.palette); }
    void scaleSpanRemapped(const ScaledSpan& span, const uint8_t*) override { seen.push_back(span.palette); }
    void scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet&) override { seen.push_back(span.palette); }
};

TEST(DrawImageRemapped, SpansCarryTheImagePaletteElseTheCanvasPalette) {
    const ZeroToSeven remap;
    const ColorRemapSet set;
    Palette canvasPalette;
    Palette imagePalette;
    struct Case {
        // The image's palette wins when both are set, the canvas's is the fallback, and with
        // neither the span gets null.
        Palette* onImage;
        Palette* onCanvas;
        const Palette* expected;
    } cases[] = {{&imagePalette, &canvasPalette, &imagePalette},
                 {nullptr, &canvasPalette, &canvasPalette},
                 {nullptr, nullptr, nullptr}};
    for (const auto& c : cases) {
        Pixels image(PixelFormat::Indexed8, 2, 2);
        // Set before packedInfo is built from image.info, so the packed source carries the same
        // palette as the plain one.
        image.info.palette = c.onImage;
        std::vector<uint8_t> packedData = spans_test::packRows(image.info);
        const RasterInfo packed = spans_test::packedInfo(packedData, image.info);
        Pixels pixels(PixelFormat::Indexed8, 4, 4);
        // Likewise the canvas palette has to be in place before the spy is constructed from this
        // info.
        pixels.info.palette = c.onCanvas;
        PaletteSpy spy(pixels.info);
        // The cast gives both list elements one type; without it RasterInfo* and const RasterInfo*
        // would leave the braced list's type undeducible.
        for (const RasterInfo* source : {static_cast<const RasterInfo*>(&image.info), &packed}) {
            spy.drawImageRemapped(*source, 0, 0, remap.table);
            // The offsets of -1, here and in the clipped blend, push the image over the left and
            // top edges so that spans shortened by clipping are recorded too.
            spy.drawImageRemappedClipped(*source, -1, 0, remap.table);
            spy.drawImageBlended(*source, 0, 0, set);
            spy.drawImageBlendedClipped(*source, 0, -1, set);
            spy.drawImageScaled(*source, Rect{0, 0, 3, 3});
            spy.drawImageScaledRemapped(*source, Rect{0, 0, 3, 3}, remap.table);
            spy.drawImageScaledBlended(*source, Rect{0, 0, 3, 3}, set);
        }
        // Without this, draws that reached no span at all would pass, because the loop below would
        // have nothing to compare.
        ASSERT_FALSE(spy.seen.empty());
        for (const Palette* seen : spy.seen) EXPECT_EQ(seen, c.expected);
    }
}

}  // namespace
}  // namespace graphics
