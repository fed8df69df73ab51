// From full-colour pictures to 8-bit ones: one palette chosen for all the pictures
// of a program, and each picture mapped onto it.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"
#include "tools/artgen/colour_image.h"

namespace artgen {

// An 8-bit picture that owns its pixels; hot spot as the library's images have.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int hotX = 0, hotY = 0;

    IndexedPicture() = default;
    IndexedPicture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // A view for the library's writers; valid while this picture lives.
    graphics::RasterImage view(graphics::Palette* palette, bool transparent) const;
};

// Window entries the program may not colour: the display keeps its twenty
// static colours in 0-9 and 246-255.
constexpr int firstProgramEntry = 10;
constexpr int lastProgramEntry = 245;

// Collects the colours the pictures of one program use, then chooses their palette.
class PaletteBuilder {
public:
    // Adds the opaque pixels of the picture, every step-th pixel of every step-th
    // row, weight times each.
    void add(const ColourImage& picture, int weight = 1, int step = 1);
    void add(Rgb colour, int weight) { samples.insert(samples.end(), static_cast<size_t>(weight), colour); }
    // Quantises the samples into entries first..first + count - 1; the display's
    // static colours go into 0-9 and 246-255 so that colour lookups that land
    // there find what the screen really shows. Other entries are black.
    graphics::Palette build(int first, int count) const;

private:
    std::vector<Rgb> samples;
};

graphics::ColourTriple toTriple(Rgb c);
Rgb fromTriple(graphics::ColourTriple c);

// Nearest entry in first..last per pixel; pixels under half covered become 0.
IndexedPicture mapNearest(const ColourImage& picture, const graphics::Palette& palette, int first, int last);
// Error diffusion onto entries first..last, for large opaque pictures.
IndexedPicture mapDithered(const ColourImage& picture, const graphics::Palette& palette, int first, int last);

}  // namespace artgen
