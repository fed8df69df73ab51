// Palette choice through the library's quantiser and mapping onto it.
#include "tools/artgen/indexed_art.h"

#include <cmath>
#include <cstdlib>

#include "graphics/colour/quantiser.h"

namespace artgen {
namespace {

// The display's static colours, red, green, blue.
constexpr uint8_t lowStatic[10][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                      {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
// Row i holds the colour of palette entry 246 + i, so row 0 is entry 246 and row 9, white, is
// entry 255.
constexpr uint8_t highStatic[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                       {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                       {0, 255, 255},   {255, 255, 255}};

// Clamping before rounding keeps the cast within a byte: lit colours above 255 become 255 instead
// of wrapping, and 254.5 rounds up to 255.
uint8_t component(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

}  // namespace

// The triple is initialised blue first, the reverse of the red, green, blue order that rgb()
// takes.
graphics::ColourTriple toTriple(Rgb c) { return {component(c.b), component(c.g), component(c.r)}; }
Rgb fromTriple(graphics::ColourTriple c) { return rgb(c.red, c.green, c.blue); }

// Wraps the pixels for the library without giving them up: the picture keeps ownership and must
// outlive the result. Width, height and hot spot are narrowed to 16 bits, so they have to fit
// there.
graphics::RasterImage IndexedPicture::view(graphics::Palette* palette, bool transparent) const {
    graphics::RasterImage image(const_cast<uint8_t*>(pixels.data()), graphics::PixelFormat::Indexed8,
                                transparent ? 1 : 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
    image.palette = palette;
    image.hotX = static_cast<int16_t>(hotX);
    image.hotY = static_cast<int16_t>(hotY);
    return image;
}

// A sample is stored once per unit of weight, so weight acts as a vote in the quantiser. A 4 by 4
// opaque picture with step 2 and weight 3 visits 4 pixels and adds 12 samples. The step must be at
// least 1 or the loops would not advance.
void PaletteBuilder::add(const ColourImage& picture, int weight, int step) {
    for (int y = 0; y < picture.height(); y += step) {
        for (int x = 0; x < picture.width(); x += step) {
            const Rgba& p = picture.at(x, y);
            if (p.a >= 0.5f) add(p.c, weight);
        }
    }
}

// Turns the collected samples into a picture, lets the library quantise that, and copies the
// chosen entries out. The samples stay as they are, so build can be called again with another
// range.
graphics::Palette PaletteBuilder::build(int first, int count) const {
    graphics::Palette palette;
    for (graphics::ColourTriple& c : palette.colours) c = {};
    // The samples as one Bgr24 strip; the last row is padded with the first samples
    // so that every row is full.
    constexpr int stripWidth = 1024;
    // Rounds up to whole rows: 1025 samples need 2 rows. With no samples this gives 0 rows and an
    // empty strip, so the loop below never reaches its modulo by the sample count.
    const int rows = static_cast<int>((samples.size() + stripWidth - 1) / stripWidth);
    std::vector<uint8_t> strip(static_cast<size_t>(stripWidth) * rows * 3);
    for (size_t i = 0; i < strip.size() / 3; ++i) {
        const graphics::ColourTriple c = toTriple(samples[i % samples.size()]);
        strip[i * 3] = c.blue, strip[i * 3 + 1] = c.green, strip[i * 3 + 2] = c.red;
    }
    graphics::RasterInfo truecolour(strip.data(), graphics::PixelFormat::Bgr24, 0, stripWidth,
                                    static_cast<int16_t>(rows));
    graphics::RasterInfo quantised;
    // With no samples, or when the quantiser fails, the program's entries simply stay black; the
    // caller gets no error.
    if (!samples.empty() &&
        graphics::quantiseToIndexed8(truecolour, quantised, first, count) == graphics::ErrorCode::Ok) {
        // The colours are copied before releasePicture, because the palette they come from belongs
        // to the quantised picture.
        for (int i = first; i < first + count; ++i) palette.colours[i] = quantised.palette->colours[i];
        graphics::releasePicture(quantised);
    }
    // Written after the quantised colours, so the static ones win wherever first and count reach
    // into their ranges.
    for (int i = 0; i < 10; ++i) {
        palette.colours[i] = {lowStatic[i][2], lowStatic[i][1], lowStatic[i][0]};
        palette.colours[246 + i] = {highStatic[i][2], highStatic[i][1], highStatic[i][0]};
    }
    palette.setColours(palette.colours, 0, 256);
    return palette;
}

IndexedPicture mapNearest(const ColourImage& picture, const graphics::Palette& palette, int first, int last) {
    IndexedPicture out(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba& p = picture.at(x, y);
            // Skipped pixels keep the 0 that the constructor filled in. With first above 0, index
            // 0 therefore stands for uncovered pixels alone.
            if (p.a >= 0.5f) out.at(x, y) = palette.nearestColour(toTriple(p.c), first, last);
        }
    }
    return out;
}

// Coverage is ignored here: a transparent pixel takes part with whatever colour it carries, and
// its error spreads to its neighbours.
IndexedPicture mapDithered(const ColourImage& picture, const graphics::Palette& palette, int first, int last) {
    std::vector<uint8_t> bgr(static_cast<size_t>(picture.width()) * picture.height() * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const graphics::ColourTriple c = toTriple(picture.at(x, y).c);
            uint8_t* p = &bgr[(static_cast<size_t>(y) * picture.width() + x) * 3];
            p[0] = c.blue, p[1] = c.green, p[2] = c.red;
        }
    }
    IndexedPicture out(picture.width(), picture.height());
    const auto w = static_cast<int16_t>(picture.width()), h = static_cast<int16_t>(picture.height());
    graphics::RasterInfo source(bgr.data(), graphics::PixelFormat::Bgr24, 0, w, h);
    graphics::RasterInfo target(out.pixels.data(), graphics::PixelFormat::Indexed8, 0, w, h);
    // The library takes a count where this function takes an inclusive end: entries 10 to 245 make
    // 236. If it refuses, the picture is mapped again from scratch without dithering, and then
    // pixels under half covered do become 0.
    if (graphics::ditherToPalette(source, palette, first, last - first + 1, target) != graphics::ErrorCode::Ok) {
        return mapNearest(picture, palette, first, last);
    }
    return out;
}

}  // namespace artgen
