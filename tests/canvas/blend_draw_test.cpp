// Blended image draws: each covered pixel t under source value v becomes
// set[v][t]; an identity set changes nothing.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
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

// All four draws land on one target and are compared once at the end, since under an identity set
// none of them may leave a trace for the next.
TEST(DrawImageBlended, IdentitySetLeavesTheCanvasUnchanged) {
    std::mt19937 random(7);
    const ColorRemapSet identity;
    for (bool packed : {false, true}) {
        for (uint8_t transparent : {0, 1}) {
            Pixels image(PixelFormat::Indexed8, 9, 7, transparent);
            spans_test::fillSpriteLike(image.info, random);
            std::vector<uint8_t> packedData = spans_test::packRows(image.info);
            const RasterInfo source = packed ? spans_test::packedInfo(packedData, image.info) : image.info;
            Target8 target(12, 10, 0);
            spans_test::fillNoise(target.pixels.bytes, random);
            // Taken after the noise fill and covering the whole buffer, so a changed byte outside
            // the clip or the image shows up too.
            const Bytes before = target.all();
            // The right and bottom edges are exclusive. The 9 by 7 image at (-2, 3) covers rows 3
            // to 9 and loses row 9; at (2, 2) it ends at column 10 and row 8, just inside.
            target.canvas.clip = Rect{1, 1, 11, 9};
            target.canvas.drawImageBlendedClipped(source, -2, 3, identity);  // crosses left and bottom
            target.canvas.drawImageBlendedClipped(source, 2, 2, identity);   // wholly inside
            // This draw is unclipped, so the image has to fit the canvas: 3 + 9 = 12 columns and 3
            // + 7 = 10 rows reach its edges exactly.
            target.canvas.drawImageBlended(source, 3, 3, identity);
            // The destination is 23 by 11, larger than the image, and hangs over the canvas on the
            // left, top and right.
            target.canvas.drawImageScaledBlended(source, Rect{-3, -3, 20, 8}, identity);
            EXPECT_EQ(target.all(), before) << (packed ? "packed" : "Indexed8") << " transparent " << int{transparent};
        }
    }
}

// Source 3 maps target t to 255 - t, source 0 to t + 1; the canvas row is 10, 20, 30.
TEST(DrawImageBlended, PixelBecomesTheSourceTableEntryOfTheTarget) {
    ColorRemapSet set;
    // An entry needs its own table before ownTable() is written through, so a failure here has to
    // stop the test.
    ASSERT_TRUE(set.ensureOwnTable(3));
    ASSERT_TRUE(set.ensureOwnTable(0));
    for (int t = 0; t < 256; ++t) {
        set.ownTable(3)[t] = static_cast<uint8_t>(255 - t);
        // The cast wraps t = 255 round to 0.
        set.ownTable(0)[t] = static_cast<uint8_t>(t + 1);
    }
    // The outer pixels go through table 3: 255 - 10 = 245 and 255 - 30 = 225. The middle source
    // pixel is 0: a transparent image leaves the 20 alone, an opaque one sends it through table 0
    // to 21.
    struct Case {
        uint8_t transparent;
        bool packed;
        Bytes expected;
    } cases[] = {
        {1, false, {245, 20, 225}},
        {1, true, {245, 20, 225}},
        {0, false, {245, 21, 225}},
        {0, true, {245, 21, 225}},
    };
    for (const auto& c : cases) {
        Pixels image(PixelFormat::Indexed8, 3, 1, c.transparent);
        const uint8_t row[] = {3, 0, 3};
        std::copy(std::begin(row), std::end(row), image.row(0));
        std::vector<uint8_t> packedData = spans_test::packRows(image.info);
        const RasterInfo source = c.packed ? spans_test::packedInfo(packedData, image.info) : image.info;
        // Each draw gets a new target, because blends compound: a second pass through table 3
        // would turn 245 back into 10.
        for (int draw = 0; draw < 3; ++draw) {
            Target8 target(3, 1, 0);
            const uint8_t canvasRow[] = {10, 20, 30};
            std::copy(std::begin(canvasRow), std::end(canvasRow), target.pixels.row(0));
            if (draw == 0) target.canvas.drawImageBlended(source, 0, 0, set);
            if (draw == 1) target.canvas.drawImageBlendedClipped(source, 0, 0, set);
            // The rectangle has the image's own size, so scaling is one to one and the same
            // expected row holds.
            if (draw == 2) target.canvas.drawImageScaledBlended(source, Rect{0, 0, 3, 1}, set);
            EXPECT_EQ(target.row(0), c.expected)
                << "draw " << draw << (c.packed ? " packed" : " Indexed8") << " transparent " << int{c.transparent};
        }
    }
}

// A fog table built at full strength sends every covered pixel to the fog colour.
TEST(DrawImageBlended, FullStrengthBlendRangeGivesTheTargetColour) {
    Palette palette;
    for (int i = 0; i < 256; ++i) {
        const ColourTriple c{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
        palette.setColours(&c, i, 1);
    }
    const ColourTriple white{255, 255, 255};
    // No other entry is white, as the loop gives a first channel of 255 only to entry 255, whose
    // second is 0. Index 200 is therefore the one exact match.
    palette.setColours(&white, 200, 1);
    ColorRemapSet set;
    ASSERT_EQ(set.makeBlendRange(1, 1, palette, white, 256, 256), ErrorCode::Ok);
    Pixels image(PixelFormat::Indexed8, 4, 2, 1);
    // Both rows are copied in one go from row 0, which relies on rows of width 4 lying next to
    // each other without padding.
    const uint8_t rows[] = {1, 1, 0, 1, 1, 0, 1, 1};
    std::copy(std::begin(rows), std::end(rows), image.row(0));
    Target8 target(4, 2, 0, &palette);
    for (int i = 0; i < 8; ++i) target.pixels.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 30);
    target.canvas.drawImageBlendedClipped(image.info, 0, 0, set);
    // The source is 0 at positions 2 and 5, so these keep 2 * 30 = 60 and 5 * 30 = 150; the others
    // become 200 whatever they held.
    const Bytes expected = {200, 200, 60, 200, 200, 150, 200, 200};
    EXPECT_EQ(Bytes(target.pixels.bytes.begin(), target.pixels.bytes.begin() + 8), expected);
}

}  // namespace
}  // namespace graphics
