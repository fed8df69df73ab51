// Reducing truecolour pictures to 256 colours: quality against a fixed colour
// cube, exact results for pictures with few colours, and bad input.
#include "graphics/colour/quantiser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/corpus_manifest.h"

namespace graphics {
namespace {

// A truecolour picture whose pixel memory the test owns.
struct Truecolour {
    // One byte longer than info.size, so the vector is never empty and info.pixels is a real
    // address even for a 0x0 picture.
    std::vector<uint8_t> bytes;
    RasterInfo info;

    // The dimensions are narrowed to 16 bits without a check, so callers must stay within that
    // range. Later code takes the row step from info.pitch and never works it out from the width.
    Truecolour(PixelFormat format, int width, int height, int pitch = 0)
        : info(format, static_cast<int16_t>(width), static_cast<int16_t>(height), static_cast<int16_t>(pitch)) {
        bytes.assign(static_cast<size_t>(info.size) + 1, 0xA5);  // padding bytes are not black
        // This has to follow the assign, which allocates the buffer; an address taken earlier
        // would not point at the pixels.
        info.pixels = bytes.data();
    }
    // A move keeps the vector's buffer, so info stays valid; a copy would not.
    Truecolour(Truecolour&&) = default;
    Truecolour(const Truecolour&) = delete;
    // Coordinates are not checked, so x and y must lie inside the picture. Rows are stepped by
    // pitch, which leaves padding bytes at their 0xA5 fill.
    void set(int x, int y, ColourTriple c) {
        uint8_t* p = info.pixels + y * info.pitch + x * bytesPerPixel(info.format);
        if (info.format == PixelFormat::Bgr24) {
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        } else {
            // Conversion to 15 bits drops the low bits, so at() may answer a slightly different
            // colour from the one set. Tests therefore compare results with at() and not with the
            // colour they passed in.
            const uint16_t v = toRgb555(c);
            // The low byte goes first whatever the host's byte order; at() puts the two together
            // the same way.
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
        }
    }
    ColourTriple at(int x, int y) const {
        const uint8_t* p = info.pixels + y * info.pitch + x * bytesPerPixel(info.format);
        if (info.format == PixelFormat::Bgr24) return ColourTriple{p[0], p[1], p[2]};
        // The shift binds tighter than the or, so this is p[0] | (p[1] << 8). The bytes are
        // promoted to int first, so no high bits are lost.
        return fromRgb555(static_cast<uint16_t>(p[0] | p[1] << 8));
    }
};

// Frees what quantiseToIndexed8 hands over.
struct Quantised {
    RasterInfo info;
    // The ASSERT macros return from the test at once, so freeing in a destructor also covers a
    // test that stops half way.
    ~Quantised() { releasePicture(info); }
};

// Steps rows by pitch, so it holds for padded rows too. The coordinates are not checked.
uint8_t indexAt(const RasterInfo& picture, int x, int y) { return picture.pixels[y * picture.pitch + x]; }

// Mean over pixels and the three channels of the squared difference.
double meanSquaredError(const Truecolour& original, const RasterInfo& indexed, const Palette& palette) {
    double sum = 0;
    for (int y = 0; y < original.info.height; ++y) {
        for (int x = 0; x < original.info.width; ++x) {
            const ColourTriple a = original.at(x, y);
            const ColourTriple b = palette.colours[indexAt(indexed, x, y)];
            // The bytes are promoted to int before the subtraction, so a difference may be
            // negative: 10 - 20 gives -10, not 246.
            const double db = a.blue - b.blue, dg = a.green - b.green, dr = a.red - b.red;
            sum += db * db + dg * dg + dr * dr;
        }
    }
    // The 3.0 makes the whole product a double, so large pictures cannot overflow an int. An empty
    // picture would divide zero by zero, so callers must pass at least one pixel.
    return sum / (3.0 * original.info.width * original.info.height);
}

// Clamping comes first because a cast to a byte would wrap: -3 would turn into 253. In range the
// value is rounded to the nearest, so 248.4 gives 248.
uint8_t component(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Red changes with every column and green with every row, so as 24-bit the picture has 256 * 160 =
// 40960 different colours, far more than a palette holds. The factors keep the ends in range: at
// (255, 159) blue is 414 * 0.6 = 248.4 and green is 254.4.
Truecolour gradient(PixelFormat format) {
    Truecolour picture(format, 256, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 256; ++x)
            picture.set(x, y, ColourTriple{component((x + y) * 0.6), component(y * 1.6), component(x)});
    return picture;
}

// Smooth colour fields with grain on top, like a photograph.
Truecolour noiseField() {
    Truecolour picture(PixelFormat::Bgr24, 240, 180);
    // The fixed seed gives the same generator sequence on every run. The standard leaves the
    // algorithm of normal_distribution open, so the grain itself may differ between standard
    // libraries, and limits on the error need some slack.
    std::mt19937 random(1234);
    std::normal_distribution<double> grain(0.0, 6.0);
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 240; ++x) {
            // u and v run from 0 up to just below 1, so the waves below depend on the position
            // relative to the picture and not on its size in pixels.
            const double u = x / 240.0, v = y / 180.0;
            // Each channel draws its own grain in a separate statement, which fixes the order of
            // the draws. Reordering these three lines would give another picture and other error
            // figures.
            const double red = 128 + 100 * std::sin(6.0 * u + 2.0 * v) + grain(random);
            const double green = 110 + 90 * std::cos(4.0 * v - 3.0 * u * v) + grain(random);
            const double blue = 90 + 80 * std::sin(9.0 * u * v + 1.0) + grain(random);
            picture.set(x, y, ColourTriple{component(blue), component(green), component(red)});
        }
    }
    return picture;
}

// A dark picture of many colours, smooth fields with grain: components are
// mostly below 32, in the histogram's lowest four cells on every axis, and
// many are below 8, in the first cell next to the empty border.
Truecolour darkField() {
    Truecolour picture(PixelFormat::Bgr24, 192, 128);
    std::mt19937 random(77);
    // Half the spread used in noiseField, since the waves here are only 11 to 15 high and stronger
    // grain would drown them.
    std::normal_distribution<double> grain(0.0, 3.0);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 192; ++x) {
            const double u = x / 192.0, v = y / 128.0;
            // Before grain red spans 1 to 31, green 1 to 27 and blue 1 to 23. Grain can push a
            // value below zero, and component() then makes it 0.
            const double red = 16 + 15 * std::sin(5.0 * u + 1.0 * v) + grain(random);
            const double green = 14 + 13 * std::cos(3.0 * v + 2.0 * u) + grain(random);
            const double blue = 12 + 11 * std::sin(7.0 * u * v + 2.0) + grain(random);
            picture.set(x, y, ColourTriple{component(blue), component(green), component(red)});
        }
    }
    return picture;
}

// The 6x6x6 cube of levels 0, 51, .. 255 in entries 10..225.
Palette cubePalette() {
    Palette palette;
    for (int i = 0; i < 216; ++i) {
        // The index is read as three base-6 digits, blue changing fastest. For i = 43 the digits
        // are 1, 1 and 1, so entry 53 becomes the grey 51, 51, 51.
        const ColourTriple c{static_cast<uint8_t>(i % 6 * 51), static_cast<uint8_t>(i / 6 % 6 * 51),
                             static_cast<uint8_t>(i / 36 * 51)};
        palette.setColours(&c, 10 + i, 1);
    }
    return palette;
}

// Gives the yardstick for a picture: its error when dithered to the fixed cube. The failed call is
// reported with EXPECT because ASSERT cannot be used in a function that returns a value.
double cubeError(const Truecolour& picture) {
    const Palette cube = cubePalette();
    // A null pixel pointer makes this constructor allocate the pixels, which is why they are freed
    // by hand below.
    RasterInfo indexed(nullptr, PixelFormat::Indexed8, 0, picture.info.width, picture.info.height);
    EXPECT_EQ(ditherToPalette(picture.info, cube, 10, 216, indexed), ErrorCode::Ok);
    const double error = meanSquaredError(picture, indexed, cube);
    // The error has to be computed before this, as it reads the indices.
    RasterInfo::freePixels(indexed.pixels);
    return error;
}

// Checks the shape, the palette and the indices of a result whose colours may use entries first to
// first + count - 1. A failed ASSERT leaves this helper but not the test that called it.
void expectWellFormed(const Truecolour& original, const RasterInfo& out, int first, int count) {
    ASSERT_EQ(out.format, PixelFormat::Indexed8);
    ASSERT_EQ(out.width, original.info.width);
    ASSERT_EQ(out.height, original.info.height);
    // Result rows must be tight even when the source rows are padded. HonoursTheEntryRange relies
    // on this when it walks the pixels as one flat run.
    ASSERT_EQ(out.pitch, original.info.width);
    ASSERT_NE(out.palette, nullptr);
    for (int i = 0; i < 256; ++i) {
        // With first 10 and count 236 the allowed entries are 10 to 245, so 0 to 9 and 246 to 255
        // must be black in both the 24-bit and the 15-bit table.
        if (i >= first && i < first + count) continue;
        ASSERT_EQ(out.palette->colours[i], (ColourTriple{0, 0, 0})) << "entry " << i << " outside the range";
        ASSERT_EQ(out.palette->colours555[i], 0) << "entry " << i;
    }
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int index = indexAt(out, x, y);
            ASSERT_TRUE(index >= first && index < first + count) << "pixel " << x << "," << y << " is " << index;
        }
}

// Quantises and checks the quality; answers the error for the report.
void expectBetterThanCube(const char* name, const Truecolour& picture) {
    Quantised result;
    ASSERT_EQ(quantiseToIndexed8(picture.info, result.info), ErrorCode::Ok) << name;
    // The call above passes no range, so these numbers also pin the default one: 236 entries from
    // entry 10.
    expectWellFormed(picture, result.info, 10, 236);
    const double error = meanSquaredError(picture, result.info, *result.info.palette);
    const double cube = cubeError(picture);
    std::printf("%s: mean squared error %.2f, 6x6x6 cube %.2f\n", name, error, cube);
    // The limit scales with the picture: if the cube scores 100, the quantiser must stay below 35.
    // A picture that is hard for both is then judged fairly.
    EXPECT_LT(error, cube * 0.35) << name << ": quantised " << error << " against cube " << cube;
}

// The same gradient is run in both pixel formats, so the 15-bit reading path is held to the same
// ratio as the 24-bit one.
TEST(Quantiser, BeatsAFixedCubeOnSyntheticPictures) {
    expectBetterThanCube("24-bit gradient", gradient(PixelFormat::Bgr24));
    expectBetterThanCube("15-bit gradient", gradient(PixelFormat::Rgb555));
    expectBetterThanCube("noise field", noiseField());
}

// The pixels of an uncompressed 24-bit bitmap file: bottom-up rows padded to four bytes.
std::optional<Truecolour> readBitmap24(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty vector, which the size check below
    // turns into nullopt.
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Little-endian reads without a bounds check. They are called only after the size is known to
    // be at least 54, and the highest byte they touch is 33.
    auto u16 = [&](size_t at) { return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The size is tested first, so the short circuit keeps data[0] and data[1] from being read in
    // an empty file.
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    // Height is read as unsigned. A top-down bitmap stores a negative height, which becomes a huge
    // number here and is refused by the 4096 limit.
    const uint32_t offset = u32(10), width = u32(18), height = u32(22);
    if (u16(28) != 24 || u32(30) != 0 || width == 0 || width > 4096 || height == 0 || height > 4096)
        return std::nullopt;
    // Rounds the row up to a multiple of four: a width of 5 gives 15 bytes, and (15 + 3) & ~3 is
    // 16.
    const size_t stride = (width * 3 + 3) & ~size_t{3};
    if (offset + stride * height > data.size()) return std::nullopt;
    Truecolour picture(PixelFormat::Bgr24, static_cast<int>(width), static_cast<int>(height));
    // File rows run from the bottom up, so for a height of 3 picture row 0 comes from file row 2.
    // Only width * 3 bytes are copied, which leaves the file's row padding behind; both sides
    // store blue, green, red.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(picture.info.pixels + y * picture.info.pitch, &data[offset + (height - 1 - y) * stride], width * 3);
    return picture;
}

// Quantises and checks the mean squared error against a fixed bound.
void expectErrorBelow(const char* name, const Truecolour& picture, double bound) {
    Quantised result;
    ASSERT_EQ(quantiseToIndexed8(picture.info, result.info), ErrorCode::Ok) << name;
    expectWellFormed(picture, result.info, 10, 236);
    const double error = meanSquaredError(picture, result.info, *result.info.palette);
    // The figure is printed on success too, so a slow drift towards the bound can be seen before
    // the test fails.
    std::printf("%s: mean squared error %.2f (bound %.1f)\n", name, error, bound);
    EXPECT_LT(error, bound) << name;
}

// The cube would be a weak rival here, as its lowest levels are 0 and 51 and most components lie
// between them. An absolute bound is the sharper check.
TEST(Quantiser, DarkColoursKeepTheirOwnCells) {
    // 5.4 today; a histogram cell off by one on any axis gives 12 or more.
    expectErrorBelow("dark field", darkField(), 8.0);
}

TEST(Quantiser, CorpusPhotographStaysClose) {
    SKIP_WITHOUT_CORPUS();
    const std::string path = testing_support::corpusDir() + "/allegro-pas/bmp/fakeamp.bmp";
    const std::optional<Truecolour> picture = readBitmap24(path);
    // GTEST_SKIP returns from the test, so the dereference below is reached only when there is a
    // picture.
    if (!picture) GTEST_SKIP() << "no 24-bit picture at " << path;
    // 2.1 today; a histogram cell off by one on any axis gives 48.
    expectErrorBelow("fakeamp.bmp", *picture, 4.0);
}

// Uses the same photograph as the test above but with the relative limit, so the two can fail
// independently.
TEST(Quantiser, BeatsAFixedCubeOnACorpusPhotograph) {
    SKIP_WITHOUT_CORPUS();
    const std::string path = testing_support::corpusDir() + "/allegro-pas/bmp/fakeamp.bmp";
    const std::optional<Truecolour> picture = readBitmap24(path);
    if (!picture) GTEST_SKIP() << "no 24-bit picture at " << path;
    expectBetterThanCube("fakeamp.bmp", *picture);
}

TEST(Quantiser, FewColoursComeBackExact) {
    // Neighbouring colours share a 15-bit cell and must still stay apart.
    std::mt19937 random(99);
    std::vector<ColourTriple> colours;
    // Greys 0 to 117 in steps of one. Eight in a row, such as 0 to 7, agree in their top five bits
    // and can be told apart only by the low three.
    for (int i = 0; i < 118; ++i) colours.push_back(ColourTriple{uint8_t(i), uint8_t(i), uint8_t(i)});
    // Fills up to 236 colours, as many as the default range has entries. Duplicates are refused,
    // so every entry is needed and merging any two colours would show.
    while (colours.size() < 236) {
        const ColourTriple c{uint8_t(random()), uint8_t(random()), uint8_t(random())};
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    // The pitch is 188 bytes for Bgr24 and 127 for Rgb555, so the 15-bit rows start at odd offsets
    // half of the time. In Rgb555 several of the colours become equal, which leaves fewer than
    // 236.
    for (const PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Rgb555}) {
        // Padded rows: the bytes past each row must not count as colours.
        Truecolour picture(format, 61, 47, 61 * bytesPerPixel(format) + 5);
        // The steps 7 and 13 scatter the colours and reach all 236 of them within the 2867 pixels.
        // Pixel (60, 46), for example, takes 1018 % 236 = colour 74.
        for (int y = 0; y < 47; ++y)
            for (int x = 0; x < 61; ++x) picture.set(x, y, colours[(x * 7 + y * 13) % colours.size()]);
        Quantised result;
        ASSERT_EQ(quantiseToIndexed8(picture.info, result.info), ErrorCode::Ok);
        expectWellFormed(picture, result.info, 10, 236);
        // Exact equality, not a small error: the palette must hold the very colours of the
        // picture. The comparison uses at(), so for Rgb555 it is made with the colour as stored.
        for (int y = 0; y < 47; ++y)
            for (int x = 0; x < 61; ++x)
                ASSERT_EQ(result.info.palette->colours[indexAt(result.info, x, y)], picture.at(x, y))
                    << "pixel " << x << "," << y << " format " << int(format);
    }
}

TEST(Quantiser, HonoursTheEntryRange) {
    const Truecolour picture = noiseField();
    Quantised result;
    ASSERT_EQ(quantiseToIndexed8(picture.info, result.info, 0, 16), ErrorCode::Ok);
    expectWellFormed(picture, result.info, 0, 16);
    std::set<int> used;
    // Walking the pixels without the pitch is valid because expectWellFormed has required the
    // pitch to equal the width.
    for (int i = 0; i < picture.info.width * picture.info.height; ++i) used.insert(result.info.pixels[i]);
    // The picture has far more than 16 colours, so an unused entry would mean that part of the
    // small range was wasted.
    EXPECT_EQ(used.size(), 16u);

    // The range 254, 2 ends exactly at entry 255, the last valid one. Two colours for two entries
    // must come back exact.
    Quantised two;
    Truecolour blackWhite(PixelFormat::Bgr24, 8, 1);
    for (int x = 0; x < 8; ++x) blackWhite.set(x, 0, x < 4 ? ColourTriple{0, 0, 0} : ColourTriple{255, 255, 255});
    ASSERT_EQ(quantiseToIndexed8(blackWhite.info, two.info, 254, 2), ErrorCode::Ok);
    // The colour is looked up through the index because the test does not fix which of the two
    // entries is black. Pixels 0 and 7 come from the two halves.
    EXPECT_EQ(two.info.palette->colours[two.info.pixels[0]], (ColourTriple{0, 0, 0}));
    EXPECT_EQ(two.info.palette->colours[two.info.pixels[7]], (ColourTriple{255, 255, 255}));
}

TEST(Quantiser, EmptyPictureGivesAnEmptyResult) {
    // The spare byte in Truecolour makes the pixel pointer non-null, so this is an empty picture
    // and not one without pixels, which is refused as BadFormat.
    Truecolour picture(PixelFormat::Bgr24, 0, 0);
    Quantised result;
    ASSERT_EQ(quantiseToIndexed8(picture.info, result.info), ErrorCode::Ok);
    EXPECT_EQ(result.info.width, 0);
    EXPECT_NE(result.info.palette, nullptr);
}

TEST(Quantiser, BadInputFailsAndLeavesTheResultAlone) {
    Truecolour good(PixelFormat::Bgr24, 4, 4);
    RasterInfo indexed(PixelFormat::Indexed8, 4, 4);
    // Borrows the 24-bit buffer, which is larger than the 16 bytes needed, so that the format and
    // not a null pointer is the reason for the refusal.
    indexed.pixels = good.bytes.data();
    RasterInfo packed = indexed;
    packed.format = PixelFormat::RunPacked8;
    RasterInfo noPixels = good.info;
    noPixels.pixels = nullptr;
    RasterInfo shortPitch = good.info;
    // Four Bgr24 pixels need 12 bytes, so 11 is the longest pitch that is still too short.
    shortPitch.pitch = 11;
    RasterInfo negativeSize = good.info;
    negativeSize.width = -4;
    // The three pictures made from good.info each differ from it in one field, and the range cases
    // use it unchanged, so each row tests one reason to refuse. From entry 10 at most 246 entries
    // fit; 247 would reach entry 256.
    struct Case {
        const char* name;
        const RasterInfo* picture;
        int first;
        int count;
        ErrorCode expected;
    } cases[] = {
        {"indexed picture", &indexed, 10, 236, ErrorCode::BadFormat},
        {"run-packed picture", &packed, 10, 236, ErrorCode::BadFormat},
        {"no pixels", &noPixels, 10, 236, ErrorCode::BadFormat},
        {"pitch shorter than a row", &shortPitch, 10, 236, ErrorCode::BadFormat},
        {"negative width", &negativeSize, 10, 236, ErrorCode::BadFormat},
        {"range past 255", &good.info, 10, 247, ErrorCode::LimitExceeded},
        {"negative first entry", &good.info, -1, 10, ErrorCode::LimitExceeded},
        {"no colours", &good.info, 10, 0, ErrorCode::LimitExceeded},
    };
    for (const Case& c : cases) {
        RasterInfo out;
        // A marker value: a function that cleared or filled the result before checking its input
        // would overwrite it.
        out.width = 77;
        EXPECT_EQ(quantiseToIndexed8(*c.picture, out, c.first, c.count), c.expected) << c.name;
        EXPECT_EQ(out.width, 77) << c.name;
        EXPECT_EQ(out.pixels, nullptr) << c.name;
        EXPECT_EQ(out.palette, nullptr) << c.name;
    }
}

TEST(DitherToPalette, TheFirstPixelGetsTheNearestColourWithLowestIndexOnTies) {
    // The first pixel carries no diffused error, so it shows the search alone.
    std::mt19937 random(5);
    Palette palette;
    for (int i = 0; i < 256; ++i) {
        const ColourTriple c{uint8_t(random()), uint8_t(random()), uint8_t(random())};
        palette.setColours(&c, i, 1);
    }
    // Duplicates across the range test the tie rule.
    for (int i = 120; i < 130; ++i) palette.setColours(&palette.colours[i - 20], i, 1);
    // The range 100 to 139 holds both the originals 100 to 109 and their copies 120 to 129. The
    // range 0, 1 has one entry, so every colour must map to index 0.
    for (const auto& [first, count] : {std::pair{10, 236}, std::pair{100, 40}, std::pair{0, 1}}) {
        for (int probe = 0; probe < 1500; ++probe) {
            Truecolour pixel(PixelFormat::Bgr24, 1, 1);
            // The first 256 probes are the palette's own colours. Probe 125 equals entries 105 and
            // 125, so the lower index has to win whenever both are in the range.
            const ColourTriple c = probe < 256 ? palette.colours[probe]
                                               : ColourTriple{uint8_t(random()), uint8_t(random()), uint8_t(random())};
            pixel.set(0, 0, c);
            uint8_t index = 0;
            // The target is a single byte on the stack, so it must not be passed to freePixels.
            RasterInfo target(&index, PixelFormat::Indexed8, 0, 1, 1);
            ASSERT_EQ(ditherToPalette(pixel.info, palette, first, count, target), ErrorCode::Ok);
            // nearestColour takes the last entry inclusively, hence the - 1: from 10 with 236
            // entries the last one is 245.
            ASSERT_EQ(int{index}, int{palette.nearestColour(c, first, first + count - 1)})
                << "colour " << int(c.blue) << "," << int(c.green) << "," << int(c.red) << " range " << first;
        }
    }
}

// Grey 100 is nearer to black than to white, so without diffusion every pixel would be black and
// the share of white 0. Entry 0 is never set and relies on a new Palette being black there.
TEST(DitherToPalette, DiffusionKeepsTheMeanOfAFlatGrey) {
    Palette blackWhite;
    const ColourTriple white{255, 255, 255};
    blackWhite.setColours(&white, 1, 1);
    Truecolour grey(PixelFormat::Bgr24, 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) grey.set(x, y, ColourTriple{100, 100, 100});
    std::vector<uint8_t> indices(64 * 64);
    RasterInfo target(indices.data(), PixelFormat::Indexed8, 0, 64, 64);
    ASSERT_EQ(ditherToPalette(grey.info, blackWhite, 0, 2, target), ErrorCode::Ok);
    const double whiteShare = static_cast<double>(std::count(indices.begin(), indices.end(), 1)) / indices.size();
    // The expected share is about 0.392, or 1606 of the 4096 pixels; the tolerance allows some 20
    // pixels either way.
    EXPECT_NEAR(whiteShare, 100.0 / 255.0, 0.005);
}

TEST(DitherToPalette, ErrorSharesAndSerpentineOrderGiveExactIndices) {
    // Greys onto black (entry 0) and white (entry 1), errors in sixteenths:
    // (0,0) 170 -> white, error -85: 7/16 right, 5/16 and 1/16 to the row below.
    // (1,0) 200 - 37 = 163 -> white, error -92: 3/16 lower left, 5/16 below.
    // The second row runs right to left:
    // (1,1) 165 - 34 = 131 -> white, error -124: 7/16 on to its left.
    // (0,1) 220 - 98 = 122 -> black. A lower-left share of 1/16 would make it
    // 133 (white); running the second row left to right changes it as well.
    Palette blackWhite;
    const ColourTriple white{255, 255, 255};
    blackWhite.setColours(&white, 1, 1);
    const uint8_t greys[2][2] = {{170, 200}, {220, 165}};
    Truecolour picture(PixelFormat::Bgr24, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) picture.set(x, y, ColourTriple{greys[y][x], greys[y][x], greys[y][x]});
    // The filler is neither 0 nor 1, so a pixel that is never written cannot pass for a result.
    std::vector<uint8_t> indices(4, 0xEE);
    RasterInfo target(indices.data(), PixelFormat::Indexed8, 0, 2, 2);
    ASSERT_EQ(ditherToPalette(picture.info, blackWhite, 0, 2, target), ErrorCode::Ok);
    // Listed by position, not in the order of visiting: the second row reads 0, 1 although its
    // right pixel is decided first.
    EXPECT_EQ(indices, (std::vector<uint8_t>{1, 1, 0, 1}));
}

TEST(DitherToPalette, RejectsATargetThatDoesNotMatch) {
    const Truecolour picture(PixelFormat::Bgr24, 4, 4);
    const Palette cube = cubePalette();
    // Large enough for every target below; the largest, 4x4 in Rgb555, needs 32 bytes.
    std::vector<uint8_t> memory(64);
    RasterInfo wrongSize(memory.data(), PixelFormat::Indexed8, 0, 4, 3);
    RasterInfo wrongFormat(memory.data(), PixelFormat::Rgb555, 0, 4, 4);
    EXPECT_EQ(ditherToPalette(picture.info, cube, 10, 216, wrongSize), ErrorCode::BadFormat);
    EXPECT_EQ(ditherToPalette(picture.info, cube, 10, 216, wrongFormat), ErrorCode::BadFormat);
    // The same call with a matching target succeeds, which shows that the two refusals come from
    // the target and not from the picture or the range.
    RasterInfo right(memory.data(), PixelFormat::Indexed8, 0, 4, 4);
    EXPECT_EQ(ditherToPalette(picture.info, cube, 10, 216, right), ErrorCode::Ok);
}

}  // namespace
}  // namespace graphics
