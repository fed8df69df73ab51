// Frames saved to ASA and loaded back are the frames that went in: unpacked
// ones byte for byte, packed ones by their pixels and by every way the canvases
// draw packed images, which must match the unpacked twin.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/asa_bytes.h"
#include "canvas/canvas_fixtures.h"
#include "graphics/anim/animation_file.h"
#include "graphics/canvas/canvas8.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/core/run_decoder.h"
#include "support/temp_dir.h"

namespace palette8_test {
namespace {

using graphics::AnimCodec;
using graphics::Canvas;
using graphics::Canvas8;
using graphics::ColorRemapSet;
using graphics::ErrorCode;
using graphics::ImageList;
using graphics::RasterImage;
using graphics::Rect;
using testing_support::TempDir;

// A frame as the test made it: pixels at the frame's own pitch, kept here.
struct SourceFrame {
    // The memory that image points into. makeFrames writes pixels here after construction, and the
    // test reads them through image, so the two must stay together for the frame's whole life.
    Pixels pixels;
    RasterImage image;
    bool compress;

    // pitchExtra adds unused bytes after each row: an Indexed8 frame 7 wide with 2 extra has a
    // pitch of 9. A writer that mixed up width and pitch would then save wrong rows.
    SourceFrame(PixelFormat format, int width, int height, int pitchExtra, bool compress_)
        : pixels(format, width, height, graphics::bytesPerPixel(format) * width + pitchExtra), compress(compress_) {
        image = RasterImage(pixels.info);
    }
    // Copies the rows without their padding, stepping by pitch but taking only rowBytes from each.
    // Loaded frames are compared with this form, because the padding is not expected to survive a
    // save.
    Bytes tightRows() const {
        Bytes out;
        const int rowBytes = graphics::bytesPerPixel(image.format) * image.width;
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* row = image.pixels + y * image.pitch;
            out.insert(out.end(), row, row + rowBytes);
        }
        return out;
    }
};

// Builds 24 Indexed8 frames (six widths, opaque or transparent, compression asked for or not),
// then 6 in the wider formats. All draw from one generator in turn, so adding or reordering a
// frame changes the contents of those after it.
std::vector<SourceFrame> makeFrames(std::mt19937& rng) {
    std::vector<SourceFrame> frames;
    // Room for more than the 30 frames made, so the vector never reallocates and moves a frame
    // whose image points into its own pixels.
    frames.reserve(64);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> hot(-20, 20);
    // Odd widths, both kinds of transparency, packed and not, zeros in blobs.
    const int widths[] = {1, 3, 7, 33, 130, 301};
    int n = 0;
    for (int width : widths) {
        for (int transparent = 0; transparent < 2; ++transparent) {
            for (int compress = 0; compress < 2; ++compress) {
                // Heights run from 1 to 17 and vary with the frame number: n = 3 gives 1 + 15 =
                // 16, n = 4 gives 1 + 20 % 17 = 4.
                const int height = 1 + (n * 5) % 17;
                SourceFrame& f = frames.emplace_back(PixelFormat::Indexed8, width, height, n % 3, compress != 0);
                const auto rows = randomRows(rng, width, height, transparent ? 0.35 : 0.1);
                for (int y = 0; y < height; ++y) {
                    const auto& row = rows[static_cast<size_t>(y)];
                    for (int x = 0; x < width; ++x) f.pixels.at(x, y) = row[static_cast<size_t>(x)];
                }
                f.image.transparent = static_cast<uint8_t>(transparent);
                f.image.hotX = static_cast<int16_t>(hot(rng));
                f.image.hotY = static_cast<int16_t>(hot(rng));
                ++n;
            }
        }
    }
    for (PixelFormat format : {PixelFormat::Rgb555, PixelFormat::Bgr24}) {
        for (int width : {1, 5, 64}) {
            // Compression is asked for here too, yet the test accepts a packed result only from
            // Indexed8 sources, so these must come back in their own format. Widths 1, 5 and 64
            // give heights 4, 4 and 3.
            SourceFrame& f = frames.emplace_back(format, width, 3 + width % 4, width % 2, true);
            for (uint8_t& b : f.pixels.bytes) b = static_cast<uint8_t>(byte(rng));
        }
    }
    return frames;
}

// Pixels of a packed frame unpacked, tight.
Bytes unpack(const RasterInfo& packed) {
    // The filler makes a byte the decoder failed to write show up as a mismatch, unless the source
    // happens to hold 0xEE there.
    Bytes out(static_cast<size_t>(packed.width) * packed.height, 0xEE);
    graphics::RunDecoder decoder{packed.pixels, packed.width, 0};
    // Rows must be decoded from the top down: the decoder is given only the start of the packed
    // data and carries its position from one row to the next.
    for (int y = 0; y < packed.height; ++y) decoder.decodeRow(out.data() + y * packed.width);
    return out;
}

// Positions (x, y) of zero bytes inside literal packets, which the writer's
// zero splitting never produces.
std::vector<std::pair<int, int>> literalZeros(const RasterInfo& packed) {
    // Walks the packets directly instead of using the decoder. A header with the high bit set is
    // followed by that many literal bytes; otherwise one byte follows, repeated count times. At x
    // = 10, the bytes 0x83 5 0 7 report a zero at column 11, while 0x05 0 is a run of five zeros
    // and reports nothing.
    std::vector<std::pair<int, int>> out;
    const uint8_t* p = packed.pixels;
    for (int y = 0; y < packed.height; ++y) {
        int x = 0;
        // Packets do not cross rows: x starts again at 0 on each row while p simply runs on.
        while (x < packed.width) {
            const uint8_t header = *p++;
            const int count = header & 0x7F;
            if (header & 0x80) {
                for (int k = 0; k < count; ++k) {
                    if (p[k] == 0) out.emplace_back(x + k, y);
                }
                p += count;
            } else {
                ++p;
            }
            x += count;
        }
    }
    return out;
}

// Must stay above the clip's 4 pixels, or the "inside" placement would be clipped as well. The
// canvas is 18 pixels wider and higher than the frame.
constexpr int margin = 9;

// A canvas-sized picture with no zeros, so that transparency shows.
Pixels background(int width, int height) {
    Pixels p(PixelFormat::Indexed8, width, height);
    for (int y = 0; y < height; ++y) {
        // Values stay within 1 to 250. Neighbours in a row differ, so a picture drawn one pixel
        // off is likely to show: (0, 0) gives 1 and (1, 0) gives 8.
        for (int x = 0; x < width; ++x) p.at(x, y) = static_cast<uint8_t>(1 + (x * 7 + y * 13) % 250);
    }
    return p;
}

struct DrawPath {
    std::string name;
    bool generic;
    bool directPacked;  // the packed image goes through the direct unclipped row unpacking
    int x, y;           // where the image's top-left pixel goes, for directPacked paths
    // Sets the clip itself where the method needs one, so a path can be run on any fresh canvas.
    std::function<void(Canvas&, const RasterInfo&)> draw;
};

// Lists 27 draws for each of the two canvas kinds: 3 unclipped, 15 clipped and 9 scaled. Only the
// size of frame is used. The draws keep the table pointer and a reference to set, so both must
// outlive the returned list.
std::vector<DrawPath> drawPaths(const RasterInfo& frame, const uint8_t* table, const ColorRemapSet& set) {
    const int w = frame.width, h = frame.height;
    // Must match the canvas size in expectDrawsMatchTwin, since the clip and the placements are
    // worked out from it.
    const int W = w + 2 * margin, H = h + 2 * margin;
    // The clip leaves 4 pixels all round; an image at (margin, margin) lies inside it.
    const Rect inner{4, 4, static_cast<int16_t>(W - 4), static_cast<int16_t>(H - 4)};
    struct Place {
        const char* edge;
        int x, y;
    };
    // Each edge placement crosses one side of the clip: left loses 2 columns, top 3 rows, right 2
    // columns and bottom 1 row. A frame only 1 pixel wide falls wholly outside at left and right,
    // which tests the empty result.
    const Place places[] = {{"inside", margin, margin},
                            {"left", 2, margin},
                            {"top", margin, 1},
                            {"right", margin + 7, margin},
                            {"bottom", margin, margin + 6}};
    // An enlargement to 2w + 1, a reduction to half rounded up so that width 1 stays 1, and a
    // target reaching past the canvas on all four sides. For w = 33 the widths are 67, 17 and 62.
    const Rect scaledTargets[] = {
        Rect{3, 4, static_cast<int16_t>(3 + 2 * w + 1), static_cast<int16_t>(4 + 2 * h + 1)},
        Rect{static_cast<int16_t>(margin), static_cast<int16_t>(margin), static_cast<int16_t>(margin + (w + 1) / 2),
             static_cast<int16_t>(margin + (h + 1) / 2)},
        Rect{-5, -3, static_cast<int16_t>(W + 6), static_cast<int16_t>(H + 2)},
    };
    std::vector<DrawPath> paths;
    for (bool generic : {false, true}) {
        const std::string kind = generic ? " generic" : "";
        int x = margin, y = margin;  // captured by the draws below
        paths.push_back({"drawImage" + kind, generic, !generic, x, y,
                         [x, y](Canvas& c, const RasterInfo& i) { c.drawImage(i, x, y); }});
        paths.push_back({"drawImageRemapped" + kind, generic, false, x, y,
                         [x, y, table](Canvas& c, const RasterInfo& i) { c.drawImageRemapped(i, x, y, table); }});
        paths.push_back({"drawImageBlended" + kind, generic, false, x, y,
                         [x, y, &set](Canvas& c, const RasterInfo& i) { c.drawImageBlended(i, x, y, set); }});
        for (const Place& p : places) {
            const std::string at = kind + " " + p.edge;
            const bool inside = std::string(p.edge) == "inside";
            // Copied out of places because that array is gone by the time the draws run.
            const int px = p.x, py = p.y;
            paths.push_back({"drawImageClipped" + at, generic, inside && !generic, px, py,
                             [px, py, inner](Canvas& c, const RasterInfo& i) {
                                 c.clip = inner;
                                 c.drawImageClipped(i, px, py);
                             }});
            paths.push_back({"drawImageRemappedClipped" + at, generic, false, px, py,
                             [px, py, inner, table](Canvas& c, const RasterInfo& i) {
                                 c.clip = inner;
                                 c.drawImageRemappedClipped(i, px, py, table);
                             }});
            paths.push_back({"drawImageBlendedClipped" + at, generic, false, px, py,
                             [px, py, inner, &set](Canvas& c, const RasterInfo& i) {
                                 c.clip = inner;
                                 c.drawImageBlendedClipped(i, px, py, set);
                             }});
        }
        for (const Rect& target : scaledTargets) {
            const std::string to = kind + " to " + std::to_string(target.right - target.left) + "x" +
                                   std::to_string(target.bottom - target.top);
            paths.push_back(
                {"drawImageScaled" + to, generic, false, 0, 0, [target, inner](Canvas& c, const RasterInfo& i) {
                     // Needed for the scaled draws too: the largest target begins at (-5, -3) and
                     // ends beyond the canvas.
                     c.clip = inner;
                     c.drawImageScaled(i, target);
                 }});
            paths.push_back({"drawImageScaledRemapped" + to, generic, false, 0, 0,
                             [target, inner, table](Canvas& c, const RasterInfo& i) {
                                 c.clip = inner;
                                 c.drawImageScaledRemapped(i, target, table);
                             }});
            paths.push_back({"drawImageScaledBlended" + to, generic, false, 0, 0,
                             [target, inner, &set](Canvas& c, const RasterInfo& i) {
                                 c.clip = inner;
                                 c.drawImageScaledBlended(i, target, set);
                             }});
        }
    }
    return paths;
}

Pixels drawn(const DrawPath& path, const RasterInfo& image, int canvasWidth, int canvasHeight) {
    // A new background for every draw, so neither pixels nor a clip carry over from an earlier
    // path.
    Pixels target = background(canvasWidth, canvasHeight);
    if (path.generic) {
        GenericCanvas8 canvas(target.info);
        path.draw(canvas, image);
    } else {
        Canvas8 canvas(target.info);
        path.draw(canvas, image);
    }
    return target;
}

// The packed frame drawn every way equals its twin drawn the same way.
void expectDrawsMatchTwin(const RasterInfo& packed, const RasterInfo& twin, const uint8_t* table,
                          const ColorRemapSet& set) {
    const int W = twin.width + 2 * margin, H = twin.height + 2 * margin;
    // The twin supplies the size for both draws, so packed and unpacked go through identical
    // calls.
    for (const DrawPath& path : drawPaths(twin, table, set)) {
        const Pixels expected = drawn(path, twin, W, H);
        const Pixels got = drawn(path, packed, W, H);
        // Compares the whole canvas, not just the image's area, so stray writes outside the image
        // or the clip are caught as well.
        for (size_t i = 0; i < got.bytes.size(); ++i) {
            if (got.bytes[i] != expected.bytes[i]) {
                ADD_FAILURE() << path.name << " of a " << twin.width << "x" << twin.height
                              << (twin.transparent ? " transparent" : " opaque") << " frame differs at ("
                              << i % static_cast<size_t>(W) << ", " << i / static_cast<size_t>(W) << "): expected "
                              << int{expected.bytes[i]} << ", got " << int{got.bytes[i]};
                // One report per path is enough; a wrong decode could otherwise print thousands of
                // lines.
                break;
            }
        }
    }
}

TEST(AsaRoundTrip, FramesOfEveryKindComeBackAsTheyWent) {
    // The fixed seed repeats the same frames on each run, so a failing frame number can be looked
    // up again.
    std::mt19937 rng(20261220);
    std::vector<SourceFrame> frames = makeFrames(rng);
    const graphics::Palette palette = exactPalette();
    TempDir dir;
    const std::string path = dir.file("mixed.asa");
    {
        ErrorCode result = ErrorCode::Ok;
        AnimCodec* codec = graphics::openAnimation(path.c_str(), false, result);
        ASSERT_NE(codec, nullptr) << graphics::errorMessage(result);
        codec->frameTime = 34;
        codec->rewindFrames();
        for (const SourceFrame& f : frames) ASSERT_EQ(codec->writeFrameImage(f.image, f.compress), ErrorCode::Ok);
        codec->setPalette(palette.colours);
        // Writing is finished and the codec deleted before the same path is loaded below.
        EXPECT_EQ(codec->finishWriting(), ErrorCode::Ok);
        delete codec;
    }

    graphics::Palette* colours = nullptr;
    ErrorCode result = ErrorCode::Ok;
    ImageList* list = graphics::loadAnimation(path.c_str(), result, colours);
    ASSERT_NE(list, nullptr) << graphics::errorMessage(result);
    ASSERT_NE(colours, nullptr);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(colours->colours[i], palette.colours[i]) << "colour " << i;
    // The caller owns the loaded palette. It comes back separately, and the frames themselves are
    // expected to carry none.
    delete colours;

    uint8_t table[256];
    // Reversing the values changes every one of them, so a draw that skipped the remap cannot pass
    // for one that did it.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    ColorRemapSet set;
    // Only every third index, 1, 4 and so on to 253, gets its own table, so blended draws meet
    // indices both with and without one. For s = 4 and t = 2 the entry is 124 + 34 = 158.
    for (int s = 1; s < 256; s += 3) {
        ASSERT_TRUE(set.ensureOwnTable(s));
        for (int t = 0; t < 256; ++t) set.ownTable(s)[t] = static_cast<uint8_t>((s * 31 + t * 17) % 256);
    }

    ASSERT_EQ(list->capacity, static_cast<int>(frames.size()));
    int packedCount = 0, packedWithLiteralZeros = 0;
    for (size_t n = 0; n < frames.size(); ++n) {
        const SourceFrame& f = frames[n];
        const RasterImage* got = list->imageAt(static_cast<int>(n));
        ASSERT_NE(got, nullptr) << "frame " << n;
        // Names the frame in failures reported from the helpers too.
        SCOPED_TRACE(testing::Message() << "frame " << n << ", " << f.image.width << "x" << f.image.height << " format "
                                        << int(f.image.format));
        EXPECT_EQ(got->width, f.image.width);
        EXPECT_EQ(got->height, f.image.height);
        EXPECT_EQ(got->transparent, f.image.transparent);
        EXPECT_EQ(got->hotX, f.image.hotX);
        EXPECT_EQ(got->hotY, f.image.hotY);
        EXPECT_EQ(got->palette, nullptr);
        // Branches on what came back, not on what was asked: a frame may be stored unpacked
        // despite the request, but never packed without it.
        if (got->format == PixelFormat::RunPacked8) {
            ASSERT_TRUE(f.compress && f.image.format == PixelFormat::Indexed8) << "packed without being asked";
            EXPECT_LT(got->size, int32_t{f.image.width} * f.image.height) << "packing must pay";
            // A packed frame keeps the source's pitch, padding included, while an unpacked one
            // comes back with tight rows: a source 33 wide with pitch 34 returns 34 or 33.
            EXPECT_EQ(got->pitch, f.image.pitch);
            EXPECT_EQ(unpack(*got), f.tightRows());
            ++packedCount;
            if (!literalZeros(*got).empty()) ++packedWithLiteralZeros;
            // Copies only the description; the pixels are still those of the source frame.
            RasterInfo twin = f.image;
            expectDrawsMatchTwin(*got, twin, table, set);
        } else {
            EXPECT_EQ(got->format, f.image.format);
            const int rowBytes = graphics::bytesPerPixel(f.image.format) * f.image.width;
            EXPECT_EQ(got->pitch, rowBytes);
            EXPECT_EQ(got->size, rowBytes * f.image.height);
            EXPECT_EQ(Bytes(got->pixels, got->pixels + got->size), f.tightRows());
        }
    }
    // The picture set must exercise what it claims to.
    EXPECT_GE(packedCount, 4);
    EXPECT_EQ(packedWithLiteralZeros, 0) << "zero splitting keeps zeros out of literals";
    delete list;
}

}  // namespace
}  // namespace palette8_test
