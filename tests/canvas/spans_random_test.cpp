// Remapped, blended and scaled draws on seeded random inputs: the Canvas8 byte
// loops, the generic spans and an independent per-pixel model must agree on
// every byte of the raster, row padding included, wherever the image lies.
#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/spans_fixtures.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"

namespace graphics {
namespace {

using spans_test::Pixels;

// Canvas8 whose span operations are the generic ones, so the two can be
// compared over the same row loops.
class GenericSpans8 : public Canvas8 {
public:
    using Canvas8::Canvas8;
    // The qualified name runs the base class body directly; a plain call would come back to this
    // override without end.
    void remapSpan(const RowSpan& span, const uint8_t* table) override { Canvas::remapSpan(span, table); }
    void blendSpan(const RowSpan& span, const ColorRemapSet& set) override { Canvas::blendSpan(span, set); }
    void scaleSpanIndexed8(const ScaledSpan& span) override { Canvas::scaleSpanIndexed8(span); }
    void scaleSpanRemapped(const ScaledSpan& span, const uint8_t* table) override {
        Canvas::scaleSpanRemapped(span, table);
    }
    void scaleSpanBlended(const ScaledSpan& span, const ColorRemapSet& set) override {
        Canvas::scaleSpanBlended(span, set);
    }
};

// The kinds fall into three groups by placement: scaled ones use a target rectangle, the two
// unclipped ones need a position inside the raster, and the two clipped ones may lie anywhere.
enum class Op { Remapped, RemappedClipped, Blended, BlendedClipped, Scaled, ScaledRemapped, ScaledBlended };

// The names must keep their nine-letter drawImage prefix, because the suite's name generator cuts
// off that many characters.
const char* opName(Op op) {
    switch (op) {
        case Op::Remapped: return "drawImageRemapped";
        case Op::RemappedClipped: return "drawImageRemappedClipped";
        case Op::Blended: return "drawImageBlended";
        case Op::BlendedClipped: return "drawImageBlendedClipped";
        case Op::Scaled: return "drawImageScaled";
        case Op::ScaledRemapped: return "drawImageScaledRemapped";
        case Op::ScaledBlended: return "drawImageScaledBlended";
    }
    return "?";
}

bool isScaled(Op op) { return op == Op::Scaled || op == Op::ScaledRemapped || op == Op::ScaledBlended; }
bool isUnclipped(Op op) { return op == Op::Remapped || op == Op::Blended; }

// Everything that defines one draw apart from the image and the tables. Unscaled kinds read x and
// y, scaled kinds read target, and packed selects the form in which the source is handed to the
// canvases.
struct Case {
    Op op;
    bool packed;
    int x = 0, y = 0;  // unscaled placement
    Rect target;       // scaled placement
    Rect clip;
    std::string describe(const RasterInfo& image) const {
        std::ostringstream out;
        out << opName(op) << (packed ? " packed" : " Indexed8") << " image " << image.width << "x" << image.height
            << (image.transparent ? " transparent" : " opaque") << " clip (" << clip.left << "," << clip.top << ","
            << clip.right << "," << clip.bottom << ")";
        // Prints only the placement that the operation uses; the other one may hold leftover
        // values.
        if (isScaled(op)) {
            out << " target (" << target.left << "," << target.top << "," << target.right << "," << target.bottom
                << ")";
        } else {
            out << " at (" << x << "," << y << ")";
        }
        return out.str();
    }
};

constexpr int canvasWidth = 48;
constexpr int canvasHeight = 40;
// Makes a row 53 bytes apart from the next instead of 48, so a write past the right edge lands in
// bytes that are compared but belong to no pixel.
constexpr int canvasPadding = 5;

// The pixel a source value gives over target value t, or t when it is skipped.
uint8_t modelPixel(Op op, uint8_t v, uint8_t t, bool transparent, const uint8_t* table, const ColorRemapSet& set) {
    // Has to come before the table lookups: transparency is decided by the source value, not by
    // what a table turns it into. In an opaque image 0 is an ordinary value and goes on.
    if (v == 0 && transparent) return t;
    switch (op) {
        case Op::Scaled: return v;
        case Op::Remapped:
        case Op::RemappedClipped:
        case Op::ScaledRemapped: return table[v];
        // Blending picks the table by the source value and looks up the target value in it, so the
        // result depends on what was already on the canvas.
        default: return set.tables[v][t];
    }
}

// Per-pixel statement of the draws: each covered canvas pixel inside the clip
// takes the source pixel that lands on it (for scaled draws, the one under the
// centre of its step).
void model(const Case& c, const Pixels& image, Pixels& canvas, const uint8_t* table, const ColorRemapSet& set) {
    const RasterInfo& info = image.info;
    const bool transparent = info.transparent != 0;
    if (isScaled(c.op)) {
        const int w = c.target.right - c.target.left;
        const int h = c.target.bottom - c.target.top;
        // An empty target draws nothing, and the divisions below need nonzero sides.
        if (w <= 0 || h <= 0) return;
        // Source steps carry 8 fractional bits, rounded down. A width of 12 drawn 27 wide gives
        // 3072 / 27 = 113. Rounding down keeps the last sample inside the image: 56 + 26 * 113 =
        // 2994, which is column 11.
        const int stepX = (info.width << 8) / w;
        const int stepY = (info.height << 8) / h;
        for (int cy = std::max<int>(c.target.top, c.clip.top); cy < std::min<int>(c.target.bottom, c.clip.bottom);
             ++cy) {
            const int sy = (stepY / 2 + (cy - c.target.top) * stepY) >> 8;
            for (int cx = std::max<int>(c.target.left, c.clip.left); cx < std::min<int>(c.target.right, c.clip.right);
                 ++cx) {
                // The offset counts from the target's edge, not from the clip's, so clipping hides
                // part of the picture without shifting it. With that step of 113, a target at 3
                // and a clip starting at 8, the first visible pixel takes (56 + 5 * 113) >> 8 = 2.
                const int sx = (stepX / 2 + (cx - c.target.left) * stepX) >> 8;
                uint8_t& t = canvas.at(cx, cy);
                t = modelPixel(c.op, image.at(sx, sy), t, transparent, table, set);
            }
        }
        return;
    }
    for (int i = 0; i < info.height; ++i) {
        for (int j = 0; j < info.width; ++j) {
            const int cx = c.x + j;
            const int cy = c.y + i;
            // For the unclipped kinds the clip is the whole raster and the image lies inside it,
            // so this test drops nothing there.
            if (cx < c.clip.left || cx >= c.clip.right || cy < c.clip.top || cy >= c.clip.bottom) continue;
            uint8_t& t = canvas.at(cx, cy);
            t = modelPixel(c.op, image.at(j, i), t, transparent, table, set);
        }
    }
}

// Sends the case to the matching draw call. Both canvases go through here, so they get identical
// arguments and differ only in their span code.
void run(Canvas& canvas, const Case& c, const RasterInfo& image, const uint8_t* table, const ColorRemapSet& set) {
    canvas.clip = c.clip;
    switch (c.op) {
        case Op::Remapped: canvas.drawImageRemapped(image, c.x, c.y, table); break;
        case Op::RemappedClipped: canvas.drawImageRemappedClipped(image, c.x, c.y, table); break;
        case Op::Blended: canvas.drawImageBlended(image, c.x, c.y, set); break;
        case Op::BlendedClipped: canvas.drawImageBlendedClipped(image, c.x, c.y, set); break;
        case Op::Scaled: canvas.drawImageScaled(image, c.target); break;
        case Op::ScaledRemapped: canvas.drawImageScaledRemapped(image, c.target, table); break;
        case Op::ScaledBlended: canvas.drawImageScaledBlended(image, c.target, set); break;
    }
}

// Index of the first byte where the buffers differ, or -1.
int firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Walks the length of the first buffer, so the second must be at least as long. The compared
    // buffers are built with the same dimensions.
    const auto m = std::mismatch(a.begin(), a.end(), b.begin());
    return m.first == a.end() ? -1 : static_cast<int>(m.first - a.begin());
}

std::string where(int offset) {
    // Offsets count whole rows with padding: 58 is (5, 1). An x of 48 or more points into the
    // padding, and row 40 is the spare byte after the last row.
    const int pitch = canvasWidth + canvasPadding;
    return "(" + std::to_string(offset % pitch) + ", " + std::to_string(offset / pitch) + ")";
}

class SpansRandomised : public ::testing::Test {
protected:
    // Each test gets its own fixture object, so it starts from this seed whatever ran before it.
    std::mt19937 random{20240615};
    uint8_t table[256] = {};
    ColorRemapSet set;
    std::vector<uint8_t> canvasStart;

    void SetUp() override {
        for (auto& entry : table) entry = static_cast<uint8_t>(random());
        table[0] = 0xA5;  // a zero that reached the table would show
        // Gives 86 of the 256 source values, 0 and 255 among them, a random table of their own.
        // The others keep what the set holds for them, so draws mix both kinds.
        for (int v = 0; v < 256; v += 3) {
            ASSERT_TRUE(set.ensureOwnTable(v));
            uint8_t* own = set.ownTable(v);
            for (int t = 0; t < 256; ++t) own[t] = static_cast<uint8_t>(random());
        }
        // Must equal the size of the buffer that Pixels allocates for these dimensions, 53 * 40 +
        // 1 = 2121 bytes, as check copies it over whole.
        canvasStart.resize((canvasWidth + canvasPadding) * canvasHeight + 1);
        spans_test::fillNoise(canvasStart, random);
    }

    // Both ends are included.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    // A clip of at least one pixel somewhere inside the raster.
    Rect randomClip() {
        // About one clip in four is the full raster, so draws without any cutting occur as well.
        if (pick(0, 3) == 0) return Rect{0, 0, canvasWidth, canvasHeight};
        const int left = pick(0, canvasWidth - 1);
        const int top = pick(0, canvasHeight - 1);
        // Starting the far edges at left + 1 and top + 1 is what keeps the clip from being empty.
        return Rect{static_cast<int16_t>(left), static_cast<int16_t>(top),
                    static_cast<int16_t>(pick(left + 1, canvasWidth)),
                    static_cast<int16_t>(pick(top + 1, canvasHeight))};
    }

    // Draws the case on both surfaces and compares them with the model.
    void check(const Case& c, Pixels& image) {
        // Declared at this level because the packed descriptor only points into it, and both draws
        // read it later.
        std::vector<uint8_t> packedData;
        RasterInfo source = image.info;
        if (c.packed) {
            packedData = spans_test::packRows(image.info);
            source = spans_test::packedInfo(packedData, image.info);
        }

        Pixels expected(PixelFormat::Indexed8, canvasWidth, canvasHeight, 0, canvasPadding);
        // All three buffers start from the same noise, padding included. Skipped pixels and
        // untouched bytes must therefore keep it, and a blend has varied target values to work on.
        std::copy(canvasStart.begin(), canvasStart.end(), expected.bytes.begin());
        // The model reads the plain image even for a packed case, so a wrongly decoded run shows
        // up as a difference.
        model(c, image, expected, table, set);

        Pixels direct(PixelFormat::Indexed8, canvasWidth, canvasHeight, 0, canvasPadding);
        std::copy(canvasStart.begin(), canvasStart.end(), direct.bytes.begin());
        Canvas8 directCanvas(direct.info);
        run(directCanvas, c, source, table, set);

        Pixels generic(PixelFormat::Indexed8, canvasWidth, canvasHeight, 0, canvasPadding);
        std::copy(canvasStart.begin(), canvasStart.end(), generic.bytes.begin());
        GenericSpans8 genericCanvas(generic.info);
        run(genericCanvas, c, source, table, set);

        const int directDiff = firstDifference(expected.bytes, direct.bytes);
        // The streamed text is evaluated only when the assertion fails, so the buffers are never
        // indexed with -1.
        ASSERT_EQ(directDiff, -1) << "Canvas8 differs at " << where(directDiff) << ": expected "
                                  << int{expected.bytes[directDiff]} << ", got " << int{direct.bytes[directDiff]}
                                  << "; " << c.describe(image.info);
        const int genericDiff = firstDifference(expected.bytes, generic.bytes);
        ASSERT_EQ(genericDiff, -1) << "generic differs at " << where(genericDiff) << ": expected "
                                   << int{expected.bytes[genericDiff]} << ", got " << int{generic.bytes[genericDiff]}
                                   << "; " << c.describe(image.info);
    }

    void randomCases(Op op, bool packed, int count) {
        for (int n = 0; n < count; ++n) {
            const int width = pick(1, 30);
            const int height = pick(1, 30);
            Pixels image(PixelFormat::Indexed8, width, height, static_cast<uint8_t>(pick(0, 1)), pick(0, 3));
            spans_test::fillSpriteLike(image.info, random);
            Case c{op, packed, 0, 0, Rect{}, Rect{}};
            // The image is never larger than 30 by 30, so it always has room on the raster; a
            // width of 30 leaves positions 0 .. 18.
            if (isUnclipped(op)) {
                // The unclipped forms are only given positions inside the raster.
                c.clip = Rect{0, 0, canvasWidth, canvasHeight};
                image.info.width = static_cast<int16_t>(std::min(width, canvasWidth));
                image.info.height = static_cast<int16_t>(std::min(height, canvasHeight));
                c.x = pick(0, canvasWidth - image.info.width);
                c.y = pick(0, canvasHeight - image.info.height);
            } else if (isScaled(op)) {
                c.clip = randomClip();
                // Targets start from 40 pixels before the raster to 2 past it and are 1 to 70
                // pixels long, so images are shrunk, enlarged, cut at the edges or missed
                // altogether.
                const int left = pick(-40, canvasWidth + 2);
                const int top = pick(-40, canvasHeight + 2);
                c.target = Rect{static_cast<int16_t>(left), static_cast<int16_t>(top),
                                static_cast<int16_t>(left + pick(1, 70)), static_cast<int16_t>(top + pick(1, 70))};
            } else {
                c.clip = randomClip();
                // Reaches two pixels beyond the last position that touches the raster on either
                // side, so images that are wholly outside occur and must change nothing.
                c.x = pick(-width - 2, canvasWidth + 2);
                c.y = pick(-height - 2, canvasHeight + 2);
            }
            check(c, image);
            // A fatal assertion leaves only check itself, so the loop has to stop on its own;
            // otherwise one fault could be reported hundreds of times.
            if (HasFatalFailure()) return;
        }
    }
};

struct OpCase {
    Op op;
    bool packed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OpCase.
void PrintTo(const OpCase& c, std::ostream* out) { *out << opName(c.op) << (c.packed ? " packed" : " Indexed8"); }

class SpansRandomisedOps : public SpansRandomised, public ::testing::WithParamInterface<OpCase> {};

TEST_P(SpansRandomisedOps, DirectGenericAndModelAgree) { randomCases(GetParam().op, GetParam().packed, 400); }

// Seven operations in two source forms make 14 parameters, each run with 400 random cases.
std::vector<OpCase> allOps() {
    std::vector<OpCase> cases;
    for (Op op : {Op::Remapped, Op::RemappedClipped, Op::Blended, Op::BlendedClipped, Op::Scaled, Op::ScaledRemapped,
                  Op::ScaledBlended}) {
        cases.push_back({op, false});
        cases.push_back({op, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllDraws, SpansRandomisedOps, ::testing::ValuesIn(allOps()),
                         [](const ::testing::TestParamInfo<OpCase>& info) {
                             // Test names have to be unique and made of letters, digits or
                             // underscores, so the source form is joined without the space that
                             // PrintTo writes. An example is RemappedClippedPacked.
                             return std::string(opName(info.param.op)).substr(9) +
                                    (info.param.packed ? "Packed" : "Indexed8");
                         });

// Each clip edge on its own and all four at once, for an image of 12 by 9 and a
// clip of (8, 6, 40, 34): the image hangs over the named edges by a few pixels.
TEST_F(SpansRandomised, ClippedAtEveryEdge) {
    // At x = 4 the image loses its first four columns to the left edge; at x = 33 it spans 33 ..
    // 44 and loses five to the right edge. Top and bottom likewise lose four and five rows.
    const Rect clip{8, 6, 40, 34};
    struct Placement {
        const char* edge;
        int x, y;
        Rect target;
    } placements[] = {
        {"left", 4, 10, Rect{3, 10, 30, 20}},
        {"right", 33, 10, Rect{20, 10, 45, 20}},
        {"top", 15, 2, Rect{15, 1, 30, 20}},
        {"bottom", 15, 30, Rect{15, 20, 30, 39}},
        {"all four", 8 - 30, 6 - 30, Rect{0, 0, 48, 40}},
    };
    for (const auto& p : placements) {
        for (bool packed : {false, true}) {
            for (uint8_t transparent : {0, 1}) {
                // To pass all four edges at once the image must be larger than the 32 by 28 clip.
                // At 90 by 80 it spans columns -22 .. 67 and rows -24 .. 55, and the scaled draws
                // shrink it to 48 by 40.
                const bool huge = std::string(p.edge) == "all four";
                Pixels image(PixelFormat::Indexed8, huge ? 90 : 12, huge ? 80 : 9, transparent, 2);
                spans_test::fillSpriteLike(image.info, random);
                // The unclipped kinds are left out, since they are meant for positions inside the
                // raster and the large image reaches outside it.
                for (Op op :
                     {Op::RemappedClipped, Op::BlendedClipped, Op::Scaled, Op::ScaledRemapped, Op::ScaledBlended}) {
                    SCOPED_TRACE(p.edge);
                    Case c{op, packed, p.x, p.y, p.target, clip};
                    // Neither the model nor the draws are given a separate image, so one set of
                    // random pixels serves the five operations.
                    check(c, image);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace graphics
