// Flipped draws against drawImage of mirrored copies, and rotated draws
// against exact transpositions and mirrors, on every surface; random turns
// and scales never touch a pixel outside the clip.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "any_surface.h"
#include "graphics/canvas/flipped_draw.h"
#include "graphics/canvas/rotated_draw.h"

namespace palette8_test {
namespace {

using graphics::Flip;
using graphics::RasterImage;
using graphics::Rect;

constexpr int size = 40;

// An image of one format built from rows of palette indices (0: transparent
// when the image is), its pixels owned here.
struct TestImage {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> packedBytes;
    // Points into one of the two vectors above, so it is valid only as long as this object lives
    // and its vectors are not resized.
    RasterImage image;

    TestImage(const std::vector<std::vector<uint8_t>>& rows, PixelFormat format, bool transparent,
              const graphics::Palette& palette) {
        // The width comes from the first row, so there must be at least one row and all rows must
        // be equally long.
        const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
        if (format == PixelFormat::RunPacked8) {
            packedBytes = packRows(rows, true);
            image = RasterImage(packedImage(packedBytes, w, h, transparent));
            return;
        }
        const int b = format == PixelFormat::Rgb555 ? 2 : format == PixelFormat::Bgr24 ? 3 : 1;
        // One spare byte per row makes the pitch differ from the row's width in bytes: 23 Rgb555
        // pixels take 46 bytes and the pitch is 47. Code that steps by width instead of pitch
        // drifts by a byte per row.
        const int pitch = w * b + 1;
        bytes.assign(static_cast<size_t>(pitch * h), 0xEE);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t i = rows[size_t(y)][size_t(x)];
                uint8_t* p = &bytes[size_t(y * pitch + x * b)];
                if (b == 1) {
                    p[0] = i;
                } else if (b == 2) {
                    // Index 0 becomes pixel value 0 and not the colour of palette entry 0, so that
                    // transparency means the same pixels in each format.
                    const uint16_t v = i == 0 ? 0 : palette.colours555[i];
                    p[0] = static_cast<uint8_t>(v);
                    p[1] = static_cast<uint8_t>(v >> 8);
                } else {
                    const graphics::ColourTriple c = i == 0 ? graphics::ColourTriple{} : palette.colours[i];
                    p[0] = c.blue;
                    p[1] = c.green;
                    p[2] = c.red;
                }
            }
        }
        image = RasterImage(graphics::RasterInfo(bytes.data(), format, transparent ? 1 : 0, static_cast<int16_t>(w),
                                                 static_cast<int16_t>(h), static_cast<int16_t>(pitch)));
    }
};

using Rows = std::vector<std::vector<uint8_t>>;

Rows randomRowsOf(std::mt19937& rng, int w, int h) { return randomRows(rng, w, h, 0.35); }

// Reads bit 0 of the flip as mirrored columns and bit 1 as mirrored rows, so a flip with both bits
// set does both. With 23 columns, column 0 of the result comes from column 22. The rows must not
// be empty.
Rows mirrored(const Rows& rows, Flip flip) {
    Rows out = rows;
    const size_t h = rows.size(), w = rows[0].size();
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const size_t sx = (static_cast<int>(flip) & 1) ? w - 1 - x : x;
            const size_t sy = (static_cast<int>(flip) & 2) ? h - 1 - y : y;
            out[y][x] = rows[sy][sx];
        }
    }
    return out;
}

// Gives an empty string when all bytes agree, otherwise the first differing pixel in row order. If
// the bytes differ but no pixel does, the difference must lie between the rows. Both surfaces must
// have the same size, since the loops use only the size of a.
std::string firstDifference(AnySurface& a, AnySurface& b) {
    if (a.pixels.bytes != b.pixels.bytes) {
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.raw(x, y) != b.raw(x, y)) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
        return "padding";
    }
    return "";
}

// Fills the surface with a background that depends only on the seed, so two surfaces of equal kind
// and size get the same one. Against it, a transparent pixel that was wrongly drawn is visible,
// which a blank surface would hide.
void scribble(AnySurface& s, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) s.setRaw(x, y, s.rawOfIndex(static_cast<uint8_t>(rng() % 256)));
    }
}

TEST(FlippedDraw, EqualsTheMirroredCopyOnEverySurfaceInEveryFormat) {
    std::mt19937 rng(29);
    const PixelFormat formats[] = {PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Bgr24,
                                   PixelFormat::RunPacked8};
    struct Place {
        int x, y;
        Rect clip;
    };
    // For the 23 by 17 image these are: wholly inside, cut at the left, cut at the right and
    // bottom (20 + 23 is 43, 25 + 17 is 42), cut at the top, cut by a smaller clip, and wholly
    // outside (-50 + 23 is -27).
    const Place places[] = {{5, 7, Rect{0, 0, size, size}},   {-6, 3, Rect{0, 0, size, size}},
                            {20, 25, Rect{0, 0, size, size}}, {8, -9, Rect{0, 0, size, size}},
                            {3, 4, Rect{10, 12, 25, 30}},     {-50, 5, Rect{0, 0, size, size}}};
    for (SurfaceKind kind : allSurfaces) {
        for (PixelFormat format : formats) {
            for (bool transparent : {true, false}) {
                const Rows rows = randomRowsOf(rng, 23, 17);
                for (Flip flip : {Flip::None, Flip::Horizontal, Flip::Vertical, Flip::Both}) {
                    for (const Place& at : places) {
                        // Fresh surfaces for each place keep one draw from covering up a mistake
                        // of the one before.
                        AnySurface drawn(kind, size, size), wanted(kind, size, size);
                        scribble(drawn, 5);
                        scribble(wanted, 5);
                        const TestImage image(rows, format, transparent, drawn.palette);
                        const TestImage copy(mirrored(rows, flip), format, transparent, drawn.palette);
                        drawn.canvas->clip = wanted.canvas->clip = at.clip;
                        graphics::drawImageFlippedClipped(*drawn.canvas, image.image, at.x, at.y, flip);
                        if (format == PixelFormat::RunPacked8) {
                            // The packed clip path's rule: zeros are transparent even in literals.
                            const TestImage unpacked(mirrored(rows, flip), PixelFormat::Indexed8, transparent,
                                                     drawn.palette);
                            wanted.canvas->drawImageClipped(unpacked.image, at.x, at.y);
                        } else {
                            wanted.canvas->drawImageClipped(copy.image, at.x, at.y);
                        }
                        // Comparing with an empty string, and not testing a bool, puts the
                        // position of the first wrong pixel into the failure message.
                        EXPECT_EQ(firstDifference(drawn, wanted), "")
                            << nameOf(kind) << ", format " << static_cast<int>(format) << ", flip "
                            << static_cast<int>(flip) << ", transparent " << transparent << " at " << at.x << ", "
                            << at.y;
                    }
                }
            }
        }
    }
}

TEST(FlippedDraw, PlainFormDrawsInsideTheRaster) {
    std::mt19937 rng(3);
    const Rows rows = randomRowsOf(rng, 12, 9);
    AnySurface drawn(SurfaceKind::Direct8, size, size), wanted(SurfaceKind::Direct8, size, size);
    const TestImage image(rows, PixelFormat::Indexed8, true, drawn.palette);
    const TestImage copy(mirrored(rows, Flip::Both), PixelFormat::Indexed8, true, drawn.palette);
    // The image covers columns 10 to 21 and rows 20 to 28, all outside this clip but inside the
    // raster. A plain form that obeyed the clip would draw nothing and fail the comparison.
    drawn.canvas->clip = Rect{0, 0, 1, 1};
    graphics::drawImageFlipped(*drawn.canvas, image.image, 10, 20, Flip::Both);
    wanted.canvas->drawImage(copy.image, 10, 20);
    EXPECT_EQ(firstDifference(drawn, wanted), "");
}

// Rotated copies made by moving pixels: a quarter turn anticlockwise puts
// source pixel (j, i) at column i, row width - 1 - j.
Rows turned(const Rows& rows, int quarters) {
    Rows out = rows;
    for (int q = 0; q < quarters; ++q) {
        const size_t h = out.size(), w = out[0].size();
        // Width and height change places with each quarter: 13 by 9 becomes 9 by 13. The top right
        // pixel (12, 0) goes to row 13 - 1 - 12, column 0, the new top left.
        Rows next(w, std::vector<uint8_t>(h));
        for (size_t i = 0; i < h; ++i) {
            for (size_t j = 0; j < w; ++j) next[w - 1 - j][i] = out[i][j];
        }
        out = next;
    }
    return out;
}

TEST(RotatedDraw, QuarterAndHalfTurnsAreExactTranspositionsOnEverySurface) {
    std::mt19937 rng(90);
    const Rows rows = randomRowsOf(rng, 13, 9);
    const int hotX = 4, hotY = 6, x = 20, y = 17;
    for (SurfaceKind kind : allSurfaces) {
        for (int quarters = 0; quarters < 4; ++quarters) {
            for (Rect clip : {Rect{0, 0, size, size}, Rect{15, 14, 24, 22}}) {
                AnySurface drawn(kind, size, size), wanted(kind, size, size);
                scribble(drawn, 8);
                scribble(wanted, 8);
                TestImage image(rows, PixelFormat::Indexed8, false, drawn.palette);
                image.image.hotX = hotX;
                image.image.hotY = hotY;
                // The copy is transparent though the source is not marked so. The two agree only
                // if the rotated draw leaves out index 0 whatever the flag says.
                const TestImage copy(turned(rows, quarters), PixelFormat::Indexed8, true, drawn.palette);
                const int w = 13, h = 9;
                // Places each turned copy so that the hot spot stays at (x, y). The hot spot
                // counts as a corner between pixels, so a quarter turn takes (4, 6) to (6, 13 -
                // 4), or (6, 9), and the copy starts at (20 - 6, 17 - 9), or (14, 8). Had it
                // counted as a pixel, the top would be one lower.
                const int lefts[4] = {x - hotX, x - hotY, x + hotX - w, x + hotY - h};
                const int tops[4] = {y - hotY, y + hotX - w, y + hotY - h, y - hotX};
                drawn.canvas->clip = wanted.canvas->clip = clip;
                // Whole turns away from the quarter change nothing.
                const graphics::Fixed degrees = (quarters * 90 + (quarters % 2 ? 360 : -720)) * 256;
                // Angle and scale are both in 1/256, so 256 is the natural size. One quarter is
                // passed as 450 degrees and two as -540, which covers angles beyond a full turn in
                // both directions.
                graphics::drawImageRotatedClipped(*drawn.canvas, image.image, x, y, degrees, 256);
                wanted.canvas->drawImageClipped(copy.image, lefts[quarters], tops[quarters]);
                EXPECT_EQ(firstDifference(drawn, wanted), "") << nameOf(kind) << ", " << quarters * 90 << " degrees";
                // The background alone, to rule out that the two surfaces agree merely because
                // neither draw did anything.
                AnySurface before(kind, size, size);
                scribble(before, 8);
                EXPECT_NE(firstDifference(drawn, before), "") << "the turned image was drawn";
            }
        }
    }
}

TEST(RotatedDraw, NoTurnAtTwiceTheSizeIsTheScaledDraw) {
    std::mt19937 rng(2);
    const Rows rows = randomRowsOf(rng, 10, 7);
    AnySurface drawn(SurfaceKind::Direct8, size, size), wanted(SurfaceKind::Direct8, size, size);
    TestImage image(rows, PixelFormat::Indexed8, true, drawn.palette);
    image.image.hotX = 3;
    image.image.hotY = 2;
    graphics::drawImageRotated(*drawn.canvas, image.image, 15, 12, 0, 512);
    // The hot spot's distance doubles with the image: left is 15 - 3 * 2, or 9, and top 12 - 2 *
    // 2, or 8. The size is 10 * 2 by 7 * 2, which ends the rectangle at 29 and 22.
    wanted.canvas->drawImageScaled(image.image, Rect{9, 8, 29, 22});
    EXPECT_EQ(firstDifference(drawn, wanted), "");
    AnySurface blank(SurfaceKind::Direct8, size, size);
    EXPECT_NE(firstDifference(drawn, blank), "");
}

TEST(RotatedDraw, ScalesOutOfRangeAndOtherFormatsDrawNothing) {
    std::mt19937 rng(7);
    const Rows rows = randomRowsOf(rng, 8, 8);
    for (SurfaceKind kind : allSurfaces) {
        AnySurface s(kind, size, size), blank(kind, size, size);
        const TestImage image(rows, PixelFormat::Indexed8, true, s.palette);
        const TestImage packed(rows, PixelFormat::RunPacked8, true, s.palette);
        // Zero, a negative scale and one just above 256 times the size must each be refused before
        // anything is drawn.
        for (int32_t scale : {0, -256, 65537}) graphics::drawImageRotated(*s.canvas, image.image, 20, 20, 0, scale);
        // Angle and scale are valid here, so the packed format is the only reason left for drawing
        // nothing.
        graphics::drawImageRotatedClipped(*s.canvas, packed.image, 20, 20, 0, 256);
        EXPECT_EQ(firstDifference(s, blank), "") << nameOf(kind);
    }
}

TEST(RotatedDraw, RandomTurnsAndScalesStayInsideTheClip) {
    std::mt19937 rng(360);
    // The angles span two full turns each way, and the scales run from 1/256 to about 4.7 times
    // the size. Positions reach beyond the surface on each side.
    std::uniform_int_distribution<int> angle(-720 * 256, 720 * 256), scale(1, 1200), at(-30, 70), corner(0, size);
    for (SurfaceKind kind : allSurfaces) {
        for (int round = 0; round < 150; ++round) {
            const Rows rows = randomRowsOf(rng, 1 + static_cast<int>(rng() % 20), 1 + static_cast<int>(rng() % 20));
            AnySurface s(kind, size, size);
            const int left = corner(rng), top = corner(rng);
            // The far edges lie half way towards a second random corner, plus one. From left 10
            // and corner 30 the right edge is 21; from left 30 and corner 0 it is 16, which makes
            // a clip without pixels, where any drawn pixel counts as outside.
            const Rect clip{static_cast<int16_t>(left), static_cast<int16_t>(top),
                            static_cast<int16_t>(left + (corner(rng) - left) / 2 + 1),
                            static_cast<int16_t>(top + (corner(rng) - top) / 2 + 1)};
            s.canvas->clip = clip;
            TestImage image(rows, PixelFormat::Indexed8, true, s.palette);
            // Up to 24, while the image is at most 20 pixels wide and high, so the hot spot may
            // also lie outside the image.
            image.image.hotX = static_cast<int16_t>(rng() % 25);
            image.image.hotY = static_cast<int16_t>(rng() % 25);
            graphics::drawImageRotatedClipped(*s.canvas, image.image, at(rng), at(rng), angle(rng), scale(rng));
            // The surface starts at 0, so a nonzero pixel outside the clip was written by the
            // draw. Collecting the result in a flag gives one report with a picture per round, not
            // one for each stray pixel.
            bool outside = false;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    if (!inClip && s.raw(x, y) != 0) outside = true;
                }
            }
            EXPECT_FALSE(outside) << nameOf(kind) << " round " << round << "\n" << s.picture();
            // The loops above see only pixels inside the raster; this finds writes that ran past
            // the end of a row.
            EXPECT_TRUE(s.paddingIntact()) << nameOf(kind) << " round " << round;
        }
    }
}

}  // namespace
}  // namespace palette8_test
