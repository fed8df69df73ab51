// Canvas16 and Canvas24 against Canvas8: every operation run on the three
// surfaces over the same picture and palette must leave the same colours, and
// give the same answers. The palette's colours survive the trip through 15
// bits, so the three agree exactly.
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas_fixtures.h"
#include "graphics/canvas/canvas16.h"
#include "graphics/canvas/canvas24.h"
#include "graphics/canvas/polygon.h"
#include "graphics/colour/colour_remap.h"
#include "graphics/text/bitmap_font.h"
#include "support/font_sheet.h"

namespace palette8_test {
namespace {

using graphics::Canvas;
using graphics::ColourTriple;
using graphics::Fixed;
using graphics::Palette;
using graphics::Rect;
using graphics::RowSpan;
using graphics::ScaledSpan;
using graphics::TexCoord;

// The coordinates in the cases below are written for this size: column 36 and row 28 are the last
// ones inside, while column 40 and row 30 are outside. Changing it means going through them again.
constexpr int width = 37;
constexpr int height = 29;
constexpr int padding = 5;  // bytes after each row that no operation may touch
constexpr uint8_t paddingByte = 0xA5;

// Colours that survive the trip through 15 bits, entry 0 black so that the
// zero pixels of truecolour sources are a colour of the palette too.
Palette scenePalette() {
    // Entry 0 is replaced through setColours rather than in the colours array, because the tests
    // read the same entry from colours555 too and the two must agree.
    Palette p = exactPalette();
    const ColourTriple black{};
    p.setColours(&black, 0, 1);
    return p;
}

// The three surfaces over the same picture of palette indices.
struct Surfaces {
    // The three infos point at this member, so a Surfaces object has to stay where it was built.
    Palette palette = scenePalette();
    Pixels p8{PixelFormat::Indexed8, width, height, width + padding, paddingByte};
    // Rows are 2 * 37 + 5 = 79 bytes apart. The odd pitch means that 16-bit pixels cannot be
    // aligned on two neighbouring rows, so the canvas has to cope with both cases.
    Pixels p16{PixelFormat::Rgb555, width, height, 2 * width + padding, paddingByte};
    Pixels p24{PixelFormat::Bgr24, width, height, 3 * width + padding, paddingByte};
    // Declared after the pixels and the palette, so the canvases are destroyed before the memory
    // they draw on.
    std::unique_ptr<Canvas> c8, c16, c24;

    explicit Surfaces(std::mt19937& rng) {
        std::uniform_int_distribution<int> index(0, 255);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) setIndex(x, y, static_cast<uint8_t>(index(rng)));
        }
        // The palette has to be in the infos before the canvases are created from them.
        for (Pixels* p : {&p8, &p16, &p24}) p->info.palette = &palette;
        c8.reset(graphics::createCanvas(p8.info));
        c16.reset(graphics::createCanvas(p16.info));
        c24.reset(graphics::createCanvas(p24.info));
    }
    // Writes one picture pixel to the three surfaces, straight into their bytes and not through a
    // canvas, so the starting picture does not depend on the code under test. Pixel x starts at
    // byte 2x in a 16-bit row, low byte first, and at byte 3x in a 24-bit row, in the order blue,
    // green, red.
    void setIndex(int x, int y, uint8_t i) {
        p8.at(x, y) = i;
        const uint16_t v = palette.colours555[i];
        p16.at(2 * x, y) = static_cast<uint8_t>(v);
        p16.at(2 * x + 1, y) = static_cast<uint8_t>(v >> 8);
        const ColourTriple c = palette.colours[i];
        p24.at(3 * x, y) = c.blue;
        p24.at(3 * x + 1, y) = c.green;
        p24.at(3 * x + 2, y) = c.red;
    }
    // Position 0 is the 8-bit surface, whose picture and results are the reference for 1 and 2.
    Canvas* all(int k) { return k == 0 ? c8.get() : k == 1 ? c16.get() : c24.get(); }
    void setClip(Rect r) { c8->clip = c16->clip = c24->clip = r; }

    // "" when the 16- and 24-bit pictures show the colours of the 8-bit one
    // and no padding byte changed; else where they first differ.
    std::string difference() {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t i = p8.at(x, y);
                // Put together from single bytes, low byte first, because a row may start at an
                // odd address.
                const uint16_t word = static_cast<uint16_t>(p16.at(2 * x, y) | p16.at(2 * x + 1, y) << 8);
                const ColourTriple triple{p24.at(3 * x, y), p24.at(3 * x + 1, y), p24.at(3 * x + 2, y)};
                // The 8-bit pixel is taken as right and looked up in the palette. Colours are
                // compared exactly, with no tolerance, which works because scenePalette holds only
                // colours that 15 bits can express.
                if (word != palette.colours555[i] || !(triple == palette.colours[i])) {
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): index " + std::to_string(i) +
                           ", 16-bit " + std::to_string(word) + ", 24-bit " + std::to_string(triple.blue) + "/" +
                           std::to_string(triple.green) + "/" + std::to_string(triple.red);
                }
            }
            for (Pixels* p : {&p8, &p16, &p24}) {
                // The pitch less the padding is the part of a row that holds pixels: 42 - 5 = 37
                // bytes at 8 bits, 79 - 5 = 74 at 16 and 116 - 5 = 111 at 24.
                const int rowBytes = p->info.pitch - padding;
                for (int k = 0; k < padding; ++k) {
                    if (p->at(rowBytes + k, y) != paddingByte) return "padding of row " + std::to_string(y);
                }
            }
        }
        return "";
    }
};

// What an operation hands back, in a form all three surfaces must agree on:
// raw values are surface specific, so they are recorded as the index whose
// colour they are.
struct Results {
    // Compared as whole vectors, so an operation must add the same number of values in the same
    // order on each surface.
    std::vector<uint32_t> values;
    void add(uint32_t v) { values.push_back(v); }
    // Blue goes into the low byte: 0x10, 0x20, 0x30 becomes 0x302010.
    void addBgr(const uint8_t* bgr) { values.push_back(uint32_t{bgr[0]} | bgr[1] << 8 | bgr[2] << 16); }
};

// Searches from entry 0 up and returns the first match. For the 8-bit surface that is the raw
// value itself, while the truecolour surfaces get the lowest entry of that colour, so the three
// agree only on colours that the palette holds once.
uint8_t indexOfRaw(const Canvas& canvas, const Palette& palette, uint32_t raw) {
    for (int i = 0; i < 256; ++i) {
        const ColourTriple c = palette.colours[i];
        const uint32_t expected = canvas.raster.format == PixelFormat::Indexed8 ? uint32_t(i)
                                  : canvas.raster.format == PixelFormat::Rgb555
                                      ? palette.colours555[i]
                                      : uint32_t{c.blue} | c.green << 8 | c.red << 16;
        if (raw == expected) return static_cast<uint8_t>(i);
    }
    return 0;  // not a colour of the palette: shows as a mismatch unless all agree
}

// Sources for the image operations, built once and drawn by every surface.
struct Sources {
    // Images may carry their own palette; the 8-bit surface ignores it, so
    // here it holds the canvas's colours (its use is tested on its own).
    Palette own = scenePalette();
    // The pitches of the three images leave spare bytes after each row (14 for 11 pixels, 20 for
    // 18 bytes, 27 for 24), so code that takes the width for the pitch reads a shifted picture.
    Pixels indexed{PixelFormat::Indexed8, 11, 7, 14};
    Pixels rgb{PixelFormat::Rgb555, 9, 6, 20};
    Pixels bgr{PixelFormat::Bgr24, 8, 5, 27};
    Pixels texture{PixelFormat::Indexed8, 8, 8};
    std::vector<uint8_t> packed;
    RasterInfo packedInfo;
    uint8_t table[256];
    graphics::ColorRemapSet set;
    // Has to come before font, which is built from sheet.sheet(); members are initialised in the
    // order they are declared. It has three glyphs, and the cases draw only the characters 0, 1
    // and 2.
    testing_support::FontSheet sheet{{{5, 9}, {3, 9}, {5, 9}}, 7, 3};
    graphics::BitmapFont font{sheet.sheet(), testing_support::fontFrameColour, 48};

    explicit Sources(std::mt19937& rng) {
        const Palette exact = scenePalette();
        std::uniform_int_distribution<int> index(0, 255);
        // The same rows go into the plain image and the packed one, so both show one picture.
        auto rows = randomRows(rng, indexed.info.width, indexed.info.height, 0.3);
        for (int y = 0; y < indexed.info.height; ++y) {
            for (int x = 0; x < indexed.info.width; ++x) indexed.at(x, y) = rows[y][x];
        }
        packed = packRows(rows, true);
        packedInfo = packedImage(packed, indexed.info.width, indexed.info.height, true);
        // Truecolour sources hold colours of the canvas palette (or 0), so that
        // the 8-bit surface finds their index exactly.
        for (int y = 0; y < rgb.info.height; ++y) {
            for (int x = 0; x < rgb.info.width; ++x) {
                const int i = index(rng);
                // Draws below 40 become entry 0, which makes about one pixel in six zero and gives
                // the transparent draws something to skip.
                const uint16_t v = exact.colours555[i < 40 ? 0 : i];
                rgb.at(2 * x, y) = static_cast<uint8_t>(v);
                rgb.at(2 * x + 1, y) = static_cast<uint8_t>(v >> 8);
            }
        }
        for (int y = 0; y < bgr.info.height; ++y) {
            for (int x = 0; x < bgr.info.width; ++x) {
                const int i = index(rng);
                const ColourTriple c = exact.colours[i < 40 ? 0 : i];
                bgr.at(3 * x, y) = c.blue;
                bgr.at(3 * x + 1, y) = c.green;
                bgr.at(3 * x + 2, y) = c.red;
            }
        }
        for (auto& b : texture.bytes) b = static_cast<uint8_t>(index(rng));
        for (auto& t : table) t = static_cast<uint8_t>(index(rng));
        // Table 7 must be the set's own before it is written through ownTable.
        set.ensureOwnTable(7);
        // Reverses the indices: 0 becomes 255 and 10 becomes 245.
        for (int t = 0; t < 256; ++t) set.ownTable(7)[t] = static_cast<uint8_t>(255 - t);
    }
    // Returns a changed copy of the description over the same pixels, so a case can ask for any
    // mix without altering indexed for the surfaces that run after it. Without its own palette the
    // image is drawn in the canvas's colours.
    RasterInfo image(bool transparent, bool ownPalette) {
        RasterInfo i = indexed.info;
        i.transparent = transparent;
        i.palette = ownPalette ? &own : nullptr;
        return i;
    }
};

using Operation = std::function<void(Canvas&, Sources&, Results&)>;

// One operation, or a few related ones, run once on each surface. The name is what a failure
// prints.
struct Case {
    const char* name;
    Operation run;
};

// The lambdas get canvas, sources and results as arguments and capture at most the two rectangles,
// by value, so they stay usable after this function returns. A case must leave Sources as it found
// it, because the next surface draws from the same object.
std::vector<Case> operations() {
    // Lies within the 37 by 29 surface and may go to the unclipped calls. The next one starts left
    // of column 0 and ends below the last row, so it goes to clipped calls only.
    const Rect inside{3, 2, 30, 25};
    const Rect crossing{-4, 20, 12, 40};
    std::vector<Case> cases = {
        {"setColorIndex/getColor*",
         [](Canvas& c, Sources&, Results& r) {
             c.setColorIndex(77);
             uint8_t bgr[3];
             c.getColorBgr(bgr);
             // On the truecolour surfaces this has to find the index back from the colour, which
             // gives 77 again only because the palette's colours are exact.
             r.add(c.getColorIndex());
             r.add(c.getColor555());
             r.addBgr(bgr);
         }},
        {"setColor555/getColorRaw",
         [](Canvas& c, Sources&, Results& r) {
             c.setColor555(scenePalette().colours555[140]);
             r.add(c.getColorIndex());
             c.plot(0, 0);
         }},
        {"setColorBgr",
         [](Canvas& c, Sources&, Results& r) {
             const ColourTriple t = exactColour(201);
             const uint8_t bgr[3] = {t.blue, t.green, t.red};
             c.setColorBgr(bgr);
             r.add(c.getColorIndex());
             c.plot(5, 5);
         }},
        {"setColorRaw",
         [](Canvas& c, Sources&, Results& r) {
             c.setColorIndex(9);
             // Raw values differ between surfaces, so the canvas itself supplies one. The colour
             // is then set to index 0, so that reading 9 afterwards can come only from
             // setColorRaw.
             const uint32_t raw = c.getColorRaw();
             c.setColorIndex(0);
             c.setColorRaw(raw);
             r.add(c.getColorIndex());
         }},
        {"plot/plotClipped",
         [](Canvas& c, Sources&, Results&) {
             c.setColorIndex(12);
             // Column 1 is left of the clip, which starts at column 2, yet on the surface. Column
             // -1 is off the surface, and (4, 4) is inside both.
             c.plot(1, 2);
             c.plotClipped(-1, 2);
             c.plotClipped(4, 4);
         }},
        {"putPixel* and clipped",
         [](Canvas& c, Sources&, Results&) {
             const Palette p = scenePalette();
             const ColourTriple t = p.colours[33];
             const uint8_t bgr[3] = {t.blue, t.green, t.red};
             c.putPixelIndex(0, 1, 20);
             c.putPixelIndexClipped(2, 1, 21);
             // Column 40 is past the right edge. The calls below with row -1, row 30 and column -8
             // cover the other three sides.
             c.putPixelIndexClipped(40, 1, 21);
             c.putPixel555(3, 1, p.colours555[22]);
             c.putPixel555Clipped(4, 1, p.colours555[23]);
             c.putPixel555Clipped(4, -1, p.colours555[23]);
             c.putPixelBgr(5, 1, bgr);
             c.putPixelBgrClipped(6, 1, bgr);
             c.putPixelBgrClipped(6, 30, bgr);
             c.setColorIndex(24);
             const uint32_t raw = c.getColorRaw();
             c.putPixelRaw(7, 1, raw);
             c.putPixelRawClipped(8, 1, raw);
             c.putPixelRawClipped(-8, 1, raw);
         }},
        {"getPixel* and clipped",
         [](Canvas& c, Sources&, Results& r) {
             const Palette p = scenePalette();
             for (int x : {0, 4, 36, 40, -1}) {
                 // Gives a row inside the surface for each column: 36 gives 7, 40 gives 11, and
                 // -1, whose remainder is negative, gives 0. Only (4, 4) lies inside the clip.
                 const int y = x % 29 < 0 ? 0 : x % 29;
                 // Filled beforehand, so that a surface leaving the buffer alone and one clearing
                 // it give different results for a pixel outside the clip.
                 uint8_t bgr[3] = {1, 2, 3};
                 r.add(c.getPixelIndexClipped(x, y));
                 r.add(c.getPixel555Clipped(x, y));
                 c.getPixelBgrClipped(x, y, bgr);
                 r.addBgr(bgr);
                 const uint32_t raw = c.getPixelRawClipped(x, y);
                 // A raw 0 is recorded as 0x100, a value that no index has, instead of being
                 // looked up as a colour.
                 r.add(raw == 0 ? 0x100 : indexOfRaw(c, p, raw));
                 // The unclipped reads are made only on the surface; columns 40 and -1 would
                 // address bytes outside the row.
                 if (x >= 0 && x < width) {
                     r.add(c.getPixelIndex(x, y));
                     r.add(c.getPixel555(x, y));
                     c.getPixelBgr(x, y, bgr);
                     r.addBgr(bgr);
                     r.add(indexOfRaw(c, p, c.getPixelRaw(x, y)));
                 }
             }
         }},
        {"hLine/vLine and clipped",
         [](Canvas& c, Sources&, Results&) {
             c.setColorIndex(30);
             c.hLine(3, 2, 30);
             // Both ends are the same, so the surfaces must also agree on what a line without
             // length draws.
             c.hLine(4, 9, 9);
             c.vLine(5, 1, 20);
             c.setColorIndex(31);
             c.hLineClipped(6, -10, 50);
             c.vLineClipped(36, -10, 50);
         }},
        {"fillRect/frameRect and clipped",
         [inside, crossing](Canvas& c, Sources&, Results&) {
             c.setColorIndex(40);
             c.fillRect(inside);
             c.setColorIndex(41);
             c.frameRect(Rect{1, 1, 9, 8});
             c.fillRectClipped(crossing);
             c.setColorIndex(42);
             c.frameRectClipped(crossing);
         }},
        {"remapRect", [inside](Canvas& c, Sources& s, Results&) { c.remapRect(inside, s.table); }},
        {"line/lineClipped",
         [](Canvas& c, Sources&, Results&) {
             c.setColorIndex(50);
             // Ends are given in 1/256 of a pixel. The second line starts at (-2, 10), left of the
             // surface, and ends at column 60, past its right edge.
             c.line(0, 0, 30 * 256, 7 * 256);
             c.lineClipped(-512, 2560, 60 * 256, 100);
         }},
        {"textureSpan",
         [](Canvas& c, Sources& s, Results& r) {
             TexCoord position{100, 300};
             c.textureSpan(8, 2, 30, s.texture.info, position, TexCoord{70, 40});
             // The call moves position along the span, and where it ends has to agree too, since a
             // caller may go on from there.
             r.add(static_cast<uint32_t>(position.u));
             r.add(static_cast<uint32_t>(position.v));
             // A copy takes the palette, so that s.texture stays as it is for the next surface.
             RasterInfo own = s.texture.info;
             own.palette = &s.own;
             position = TexCoord{-300, 0};  // starts outside: held on the edge
             c.textureSpan(9, 0, 37, own, position, TexCoord{90, 50});
         }},
        {"drawIndexed8 and clipped",
         [](Canvas& c, Sources& s, Results&) {
             // The four calls go through the mixes of transparency and own palette. The third
             // image, 11 by 7 at (-3, 24), crosses the left and bottom edges, and the fourth, at
             // (30, -2), the right and top ones.
             c.drawIndexed8(s.image(false, false), 1, 1);
             c.drawIndexed8(s.image(true, true), 20, 3);
             c.drawIndexed8Clipped(s.image(true, false), -3, 24);
             c.drawIndexed8Clipped(s.image(false, true), 30, -2);
         }},
        {"drawRgb555 and clipped",
         [](Canvas& c, Sources& s, Results&) {
             // Copied because transparent is switched on halfway. In s.rgb itself the change would
             // reach the next surface, whose first draw would then not be opaque.
             RasterInfo i = s.rgb.info;
             c.drawRgb555(i, 2, 3);
             i.transparent = 1;
             c.drawRgb555(i, 20, 10);
             c.drawRgb555Clipped(i, 32, 25);
         }},
        {"drawBgr24 and clipped",
         [](Canvas& c, Sources& s, Results&) {
             RasterInfo i = s.bgr.info;
             c.drawBgr24(i, 2, 3);
             i.transparent = 1;
             c.drawBgr24(i, 20, 10);
             c.drawBgr24Clipped(i, -4, -2);
         }},
        {"drawRunPacked8 and clipped",
         [](Canvas& c, Sources& s, Results&) {
             c.drawRunPacked8(s.packedInfo, 4, 4);
             c.drawRunPacked8Clipped(s.packedInfo, 30, 25);
             RasterInfo own = s.packedInfo;
             own.palette = &s.own;
             c.drawImageClipped(own, -5, 10);
         }},
        {"read* and clipped",
         [](Canvas& c, Sources&, Results& r) {
             for (PixelFormat f : {PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Bgr24}) {
                 // The target has its own format whichever surface is read, so its bytes can be
                 // recorded as they are and must be the same for all three.
                 Pixels target(f, 6, 5, 0, 0xEE);
                 c.readImage(target.info, 3, 4);
                 for (uint8_t b : target.bytes) r.add(b);
                 // The block read from (33, -2) sticks out at the top and the right. The 0xEE fill
                 // is recorded along with the rest, so the surfaces must also agree on which bytes
                 // they leave alone.
                 Pixels clipped(f, 6, 5, 0, 0xEE);
                 c.readImageClipped(clipped.info, 33, -2);
                 for (uint8_t b : clipped.bytes) r.add(b);
             }
         }},
        {"drawGlyph/drawText and clipped",
         [](Canvas& c, Sources& s, Results&) {
             c.drawGlyph('1', s.font, 2, 10);
             c.drawGlyphClipped('2', s.font, -2, 10);
             c.drawText("01\n2", s.font, 10, 9);
             c.drawTextClipped("2102", s.font, 25, 28);
         }},
        {"drawRemapped/remapSpan",
         [](Canvas& c, Sources& s, Results&) {
             c.drawRemapped(s.image(true, false), 3, 3, s.table);
             c.drawRemapped(s.image(false, true), 20, 15, s.table);
             // Filled in by hand to reach remapSpan without the image set-up. Columns 10 to 20
             // take 10 pixels, which has to stay within the 11 that a source row holds.
             RowSpan span;
             span.y = 27;
             span.x1 = 10;
             span.x2 = 20;
             span.transparent = 1;
             span.source = s.indexed.bytes.data();
             span.palette = &s.own;
             c.remapSpan(span, s.table);
         }},
        {"drawImageRemapped forms",
         [](Canvas& c, Sources& s, Results&) {
             c.drawImageRemapped(s.packedInfo, 1, 1, s.table);
             c.drawImageRemappedClipped(s.image(true, true), 30, 20, s.table);
             c.drawImageRemappedClipped(s.packedInfo, -3, 20, s.table);
         }},
        {"drawBlended/blendSpan",
         [](Canvas& c, Sources& s, Results&) {
             c.drawBlended(s.image(true, false), 3, 3, s.set);
             c.drawImageBlendedClipped(s.packedInfo, 30, 20, s.set);
             c.drawImageBlended(s.packedInfo, 10, 10, s.set);
         }},
        {"drawImageScaled (every span)",
         [](Canvas& c, Sources& s, Results&) {
             c.drawImageScaled(s.image(false, false), Rect{0, 0, 25, 20});
             // The target reaches past the left, right and bottom edges, so scaling has to start
             // partway into the source.
             c.drawImageScaled(s.image(true, true), Rect{-5, 10, 40, 35});
             // 7 columns by 28 rows from a source of 11 by 7: the image shrinks across and
             // stretches down in one call.
             c.drawImageScaled(s.packedInfo, Rect{20, 2, 27, 30});
             c.drawImageScaled(s.rgb.info, Rect{1, 21, 18, 29});
             c.drawImageScaled(s.bgr.info, Rect{19, 21, 36, 29});
         }},
        {"drawImageScaledRemapped/Blended",
         [](Canvas& c, Sources& s, Results&) {
             c.drawImageScaledRemapped(s.image(true, false), Rect{2, 2, 30, 12}, s.table);
             c.drawImageScaledRemapped(s.packedInfo, Rect{-6, 12, 20, 40}, s.table);
             c.drawImageScaledBlended(s.image(false, true), Rect{15, 5, 36, 26}, s.set);
         }},
        {"fillPolygon/fillTexturedPolygon",
         [](Canvas& c, Sources& s, Results&) {
             // Corners are in 1/256 of a pixel, so {10 * 256, 1 * 256} is column 10, row 1.
             const graphics::ScreenPoint points[4] = {
                 {10 * 256, 1 * 256}, {2 * 256, 15 * 256}, {20 * 256, 27 * 256}, {34 * 256, 9 * 256}};
             const TexCoord tex[4] = {{0, 0}, {0, 255}, {255, 255}, {255, 0}};
             graphics::Polygon polygon;
             polygon.cornerCount = 4;
             polygon.vertices = points;
             for (int k = 0; k < 4; ++k) polygon.corners[k] = static_cast<uint8_t>(k);
             c.setColorIndex(88);
             // The polygon takes a raw colour, which differs between surfaces, so it is read from
             // the canvas and not written as a constant.
             polygon.color = c.getColorRaw();
             c.fillPolygon(polygon);
             polygon.texture = &s.texture.info;
             polygon.texCoords = tex;
             // Narrowed so that the textured fill is cut at the right and bottom. The change lasts
             // no longer than this case, because each round builds new surfaces.
             c.clip = Rect{0, 0, 30, 20};
             c.fillTexturedPolygon(polygon);
         }},
    };
    return cases;
}

// Builds the surfaces and sources anew for every operation and round, so no case sees what another
// one drew.
TEST(TruecolourSurfaces, EveryOperationShowsTheColoursOfCanvas8) {
    for (const Case& op : operations()) {
        for (int round = 0; round < 3; ++round) {
            // Seeds depend on the round alone, so a failure repeats and round 1 starts from the
            // same picture for each operation.
            std::mt19937 rng(static_cast<unsigned>(round * 977 + 13));
            Surfaces surfaces(rng);
            std::mt19937 sourceRng(static_cast<unsigned>(round));
            Sources sources(sourceRng);
            surfaces.setClip(Rect{2, 1, 35, 27});
            Results results[3];
            // The 8-bit surface runs first and fills results[0], which the other two are measured
            // against.
            for (int k = 0; k < 3; ++k) op.run(*surfaces.all(k), sources, results[k]);
            EXPECT_EQ(surfaces.difference(), "") << op.name << ", round " << round;
            EXPECT_EQ(results[1].values, results[0].values) << op.name << ": Canvas16, round " << round;
            EXPECT_EQ(results[2].values, results[0].values) << op.name << ": Canvas24, round " << round;
        }
    }
}

// The colour models' conversions, on the concrete surfaces.
struct Conversion {
    const char* name;
    PixelFormat format;
    std::function<void(Canvas&)> act;  // then plot(1, 0) draws the colour
    // What the three colour getters must return after act, read before plot draws anything.
    uint32_t colorRaw;
    std::vector<uint8_t> pixel0;  // bytes of pixel (0, 0), 0xEE where nothing was drawn
    std::array<uint8_t, 3> colorBgr;
    uint16_t color555;
};

TEST(TruecolourSurfaces, ColourConversionsAsTabled) {
    const std::vector<Conversion> cases = {
        {"16: Bgr FF,80,08 packs to 0x061F",
         PixelFormat::Rgb555,
         [](Canvas& c) {
             // Each channel loses its low three bits: blue 0xFF gives 31, green 0x80 gives 16 and
             // red 0x08 gives 1, so 31 + 16 * 32 + 1 * 1024 = 0x061F. Going back, blue comes out
             // as 0xF8.
             const uint8_t bgr[3] = {0xFF, 0x80, 0x08};
             c.setColorBgr(bgr);
             c.putPixelBgr(0, 0, bgr);
         },
         0x061F,
         {0x1F, 0x06},
         {0xF8, 0x80, 0x08},
         0x061F},
        {"16: raw keeps the low 16 bits",
         PixelFormat::Rgb555,
         [](Canvas& c) {
             // Raw values are cut to their low word, 0x1234. Its fields are blue 20, green 17 and
             // red 4, and times 8 they give A0, 88 and 20.
             c.setColorRaw(0xABCD1234);
             c.putPixelRaw(0, 0, 0xFFFF0421);
         },
         0x1234,
         {0x21, 0x04},
         {0xA0, 0x88, 0x20},
         0x1234},
        {"16: an index without palette changes nothing",
         PixelFormat::Rgb555,
         [](Canvas& c) {
             // Sets a known colour first, so that the test can see the index call leave it alone.
             // Red 31 expands to 0xF8.
             c.setColor555(0x7C00);
             c.setColorIndex(5);
             c.putPixelIndex(0, 0, 5);
         },
         0x7C00,
         {0xEE, 0xEE},
         {0, 0, 0xF8},
         0x7C00},
        {"24: 0x7FFF expands to F8,F8,F8",
         PixelFormat::Bgr24,
         [](Canvas& c) {
             // Five bits expand by a shift of three, so 31 becomes 0xF8 and not 0xFF; shifted
             // back, it gives 0x7FFF again.
             c.setColor555(0x7FFF);
             c.putPixel555(0, 0, 0x7C00);
         },
         0xF8F8F8,
         {0, 0, 0xF8},
         {0xF8, 0xF8, 0xF8},
         0x7FFF},
        {"24: byte 3 is kept but never drawn",
         PixelFormat::Bgr24,
         [](Canvas& c) {
             // setColorBgr then replaces the low three bytes and leaves 0xAB on top. The channels
             // 1, 2 and 3 are below 8, so the 15-bit colour is 0.
             c.setColorRaw(0xAB000000);
             const uint8_t bgr[3] = {1, 2, 3};
             c.setColorBgr(bgr);
             c.putPixelRaw(0, 0, 0x00112233);
         },
         0xAB030201,
         {0x33, 0x22, 0x11},
         {1, 2, 3},
         0},
        {"24: an index without palette changes nothing",
         PixelFormat::Bgr24,
         [](Canvas& c) {
             // In 15 bits this is blue 0x40 / 8 = 8, green 0xFF / 8 = 31 and red 0x12 / 8 = 2, so
             // 8 + 31 * 32 + 2 * 1024 = 0x0BE8.
             c.setColorRaw(0x0012FF40);
             c.setColorIndex(5);
             c.putPixelIndex(0, 0, 5);
         },
         0x0012FF40,
         {0xEE, 0xEE, 0xEE},
         {0x40, 0xFF, 0x12},
         0x0BE8},
    };
    for (const Conversion& k : cases) {
        // Three pixels with separate jobs: act draws on pixel 0, plot below draws on pixel 1, and
        // pixel 2 has to keep its fill. No palette is set, which the index cases depend on.
        Pixels p(k.format, 3, 1, 0, 0xEE);
        std::unique_ptr<Canvas> c(graphics::createCanvas(p.info));
        k.act(*c);
        EXPECT_EQ(c->getColorRaw(), k.colorRaw) << k.name;
        std::array<uint8_t, 3> bgr{};
        c->getColorBgr(bgr.data());
        EXPECT_EQ(bgr, k.colorBgr) << k.name;
        EXPECT_EQ(c->getColor555(), k.color555) << k.name;
        // The expected bytes cover exactly one pixel, so their number is also the pixel size, 2 or
        // 3, used below to find pixel 2.
        const size_t bytes = k.pixel0.size();
        EXPECT_EQ(std::vector<uint8_t>(p.bytes.begin(), p.bytes.begin() + static_cast<long>(bytes)), k.pixel0)
            << k.name;
        c->plot(1, 0);
        uint8_t plotted[3] = {};
        c->getPixelBgr(1, 0, plotted);
        EXPECT_EQ((std::array<uint8_t, 3>{plotted[0], plotted[1], plotted[2]}),
                  k.format == PixelFormat::Bgr24 ? k.colorBgr : bgr)
            << k.name;
        EXPECT_EQ(p.bytes[2 * bytes], 0xEE) << k.name << ": pixel 2 untouched";
        EXPECT_EQ(c->getPixelIndex(0, 0), 0) << k.name << ": no palette";
    }
}

// A surface of each depth over one row of 0xEE bytes.
struct Row {
    Pixels pixels;
    std::unique_ptr<Canvas> canvas;
    // Sets the palette before the canvas is created; a null one gives a canvas without a palette.
    Row(PixelFormat format, int n, Palette* palette) : pixels(format, n, 1, 0, 0xEE) {
        pixels.info.palette = palette;
        canvas.reset(graphics::createCanvas(pixels.info));
    }
    // The pixel's colour as a triple (16-bit pixels expanded).
    ColourTriple at(int x) {
        uint8_t bgr[3];
        canvas->getPixelBgr(x, 0, bgr);
        return {bgr[0], bgr[1], bgr[2]};
    }
    // Looks at the stored bytes and not at the expanded colour, which drops the top bit of a
    // 16-bit 0xEEEE.
    bool untouched(int x) {
        const int b = graphics::bytesPerPixel(pixels.info.format);
        for (int k = 0; k < b; ++k) {
            if (pixels.bytes[static_cast<size_t>(x * b + k)] != 0xEE) return false;
        }
        return true;
    }
};

// The colours in the next test are random and do not survive 15 bits, so what a 16-bit surface
// should show is rounded the same way: a channel of 0xFF becomes 0xF8. At 24 bits the colour stays
// as it is.
ColourTriple shown(PixelFormat format, ColourTriple c) {
    return format == PixelFormat::Rgb555 ? graphics::fromRgb555(graphics::toRgb555(c)) : c;
}

// Indexed sources are coloured by their own palette, else the canvas's; packed
// images lose theirs on the way through the row buffer and take the canvas's.
TEST(TruecolourSurfaces, IndexedSourcesTakeTheirOwnPaletteElseTheCanvas) {
    Palette canvasColours;
    Palette imageColours;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    ColourTriple a[256], b[256];
    for (int i = 0; i < 256; ++i) {
        // Both palettes get their own random colours, so the colour of a drawn pixel tells which
        // of the two was used.
        a[i] = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
        b[i] = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
    }
    canvasColours.setColours(a, 0, 256);
    imageColours.setColours(b, 0, 256);
    uint8_t source[4] = {9, 0, 200, 9};
    std::vector<uint8_t> packed = {0x84, 9, 0, 200, 9, 0};

    for (PixelFormat format : {PixelFormat::Rgb555, PixelFormat::Bgr24}) {
        SCOPED_TRACE(format == PixelFormat::Rgb555 ? "Canvas16" : "Canvas24");
        RasterInfo image(source, PixelFormat::Indexed8, 1, 4, 1);
        // Together with the inner loop this covers the four mixes of canvas and image palette. The
        // cast is needed because a bare nullptr beside a Palette pointer gives the list no common
        // type.
        for (Palette* onCanvas : {static_cast<Palette*>(nullptr), &canvasColours}) {
            for (Palette* onImage : {static_cast<Palette*>(nullptr), &imageColours}) {
                image.palette = onImage;
                Row row(format, 4, onCanvas);
                row.canvas->drawIndexed8(image, 0, 0);
                // The image's own palette wins, and the canvas's is used only when the image has
                // none.
                const Palette* q = onImage != nullptr ? onImage : onCanvas;
                if (q == nullptr) {
                    for (int x = 0; x < 4; ++x) EXPECT_TRUE(row.untouched(x)) << "no palette: nothing drawn";
                    continue;
                }
                EXPECT_EQ(row.at(0), shown(format, q->colours[9]));
                EXPECT_TRUE(row.untouched(1)) << "transparent zero";
                EXPECT_EQ(row.at(2), shown(format, q->colours[200]));

                Row textured(format, 4, onCanvas);
                RasterInfo texture(source, PixelFormat::Indexed8, 0, 4, 1);
                texture.palette = onImage;
                TexCoord position{0, 0};
                textured.canvas->textureSpan(0, 0, 4, texture, position, TexCoord{256, 0});
                EXPECT_EQ(textured.at(1), shown(format, q->colours[0])) << "texture spans draw every texel";
                // Four pixels at 256 each leave the position at 1024, one step past the last pixel
                // drawn.
                EXPECT_EQ(position.u, 4 * 256);
            }
        }
        // Spans carry the palette their set-up chose; one without draws nothing.
        Row spans(format, 4, &canvasColours);
        uint8_t table[256];
        // Adds one to each index, so 9 becomes 10 and 0 becomes 1; 255 wraps to 0.
        for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + 1);
        RowSpan span;
        // The row and the first column keep their defaults, which have to be 0 for the pixel
        // checks below.
        span.x2 = 4;
        span.source = source;
        span.transparent = 1;
        // This call has to come first, while the row still holds its fill, or the check for an
        // undrawn pixel would see the second span.
        spans.canvas->remapSpan(span, table);
        EXPECT_TRUE(spans.untouched(0)) << "span without palette";
        span.palette = &imageColours;
        spans.canvas->remapSpan(span, table);
        EXPECT_EQ(spans.at(0), shown(format, imageColours.colours[10]));
        EXPECT_TRUE(spans.untouched(1)) << "transparency tested before the table";
        ScaledSpan scaled;
        // Half a texel per column: columns 0 to 3 sample positions 0, 128, 256 and 384, which are
        // texels 0, 0, 1 and 1.
        scaled.stepX = 128;
        scaled.x2 = 4;
        scaled.row = source;
        scaled.palette = &imageColours;
        spans.canvas->scaleSpanRemapped(scaled, table);
        EXPECT_EQ(spans.at(1), shown(format, imageColours.colours[10])) << "opaque: column 1 samples texel 0";
        // Column 2 samples texel 1, which is 0. The scaled span is opaque, so the zero goes
        // through the table and shows as entry 1.
        EXPECT_EQ(spans.at(2), shown(format, imageColours.colours[1]));
        spans.canvas->scaleSpanIndexed8(scaled);
        // Column 3 samples texel 1 as well, but this call has no table, so the zero shows as entry
        // 0.
        EXPECT_EQ(spans.at(3), shown(format, imageColours.colours[0]));

        Row packedRow(format, 4, &canvasColours);
        RasterInfo packedInfo = packedImage(packed, 4, 1, true);
        packedInfo.palette = &imageColours;
        packedRow.canvas->drawImage(packedInfo, 0, 0);
        EXPECT_EQ(packedRow.at(0), shown(format, canvasColours.colours[9])) << "packed: the canvas's colours";
        EXPECT_TRUE(packedRow.untouched(1));
    }
}

}  // namespace
}  // namespace palette8_test
