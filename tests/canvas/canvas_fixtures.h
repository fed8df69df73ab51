// Small surfaces, palettes and packed images built inline for the canvas tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/canvas/canvas8.h"
#include "graphics/canvas/canvas8_base.h"
#include "graphics/core/palette.h"
#include "graphics/core/raster_info.h"

namespace palette8_test {

using graphics::PixelFormat;
using graphics::RasterInfo;

// Pixel memory owned by the test, with a descriptor over it.
struct Pixels {
    std::vector<uint8_t> bytes;
    RasterInfo info;

    Pixels(PixelFormat format, int width, int height, int pitch = 0, uint8_t fill = 0) {
        info =
            RasterInfo(format, static_cast<int16_t>(width), static_cast<int16_t>(height), static_cast<int16_t>(pitch));
        bytes.assign(static_cast<size_t>(info.pitch) * height, fill);
        info.pixels = bytes.data();
    }
    uint8_t& at(int x, int y) { return bytes[static_cast<size_t>(y) * info.pitch + x]; }
};

// An indexed surface that implements only the pixel primitives, so every other
// operation runs through the generic code of Canvas.
class GenericCanvas8 : public graphics::Canvas8Base {
public:
    using Canvas8Base::Canvas8Base;
    void plot(int32_t x, int32_t y) override { *at(x, y) = color; }
    void putPixelIndex(int32_t x, int32_t y, uint8_t index) override { *at(x, y) = index; }
    uint8_t getPixelIndex(int32_t x, int32_t y) override { return *at(x, y); }

private:
    uint8_t* at(int32_t x, int32_t y) const { return raster.pixels + y * raster.pitch + x; }
};

// 256 different colours that survive the trip through 15 bits: entry i is
// blue (i & 31) * 8, green (i >> 5) * 8, red 0x80.
inline graphics::ColourTriple exactColour(int i) {
    return {static_cast<uint8_t>((i & 31) * 8), static_cast<uint8_t>((i >> 5) * 8), 0x80};
}

inline graphics::Palette exactPalette() {
    graphics::Palette p;
    graphics::ColourTriple colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = exactColour(i);
    p.setColours(colours, 0, 256);
    return p;
}

// Packs rows of an Indexed8 picture: runs of two or more equal pixels become
// fill runs, the rest literals; with zeroSplitting a zero pixel always goes into
// a fill run, so literals hold no zeros. Ends with the 0 byte.
inline std::vector<uint8_t> packRows(const std::vector<std::vector<uint8_t>>& rows, bool zeroSplitting) {
    std::vector<uint8_t> out;
    for (const auto& row : rows) {
        size_t j = 0;
        while (j < row.size()) {
            size_t run = 1;
            while (j + run < row.size() && row[j + run] == row[j] && run < 127) ++run;
            if (run >= 2 || (zeroSplitting && row[j] == 0)) {
                out.push_back(static_cast<uint8_t>(run));
                out.push_back(row[j]);
                j += run;
                continue;
            }
            size_t literal = 0;
            while (j + literal < row.size() && literal < 127) {
                const size_t k = j + literal;
                if (zeroSplitting && row[k] == 0) break;
                if (k + 1 < row.size() && row[k + 1] == row[k]) break;
                ++literal;
            }
            if (literal == 0) literal = 1;
            out.push_back(static_cast<uint8_t>(0x80 | literal));
            out.insert(out.end(), row.begin() + static_cast<long>(j), row.begin() + static_cast<long>(j + literal));
            j += literal;
        }
    }
    out.push_back(0);
    return out;
}

// A RunPacked8 descriptor over packed bytes the test keeps alive.
inline RasterInfo packedImage(std::vector<uint8_t>& data, int width, int height, bool transparent) {
    RasterInfo image(PixelFormat::RunPacked8, static_cast<int16_t>(width), static_cast<int16_t>(height));
    image.pixels = data.data();
    image.size = static_cast<int32_t>(data.size());
    image.transparent = transparent ? 1 : 0;
    return image;
}

// Rows of random pixels with about zeroShare of them 0, in blobs of up to 8.
inline std::vector<std::vector<uint8_t>> randomRows(std::mt19937& rng, int width, int height, double zeroShare) {
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height),
                                           std::vector<uint8_t>(static_cast<size_t>(width)));
    std::uniform_int_distribution<int> value(1, 255);
    std::uniform_int_distribution<int> blob(1, 8);
    std::bernoulli_distribution zero(zeroShare);
    for (auto& row : rows) {
        int x = 0;
        while (x < width) {
            const int length = blob(rng);
            const bool isZero = zero(rng);
            const bool repeat = blob(rng) > 4;
            const uint8_t v = static_cast<uint8_t>(value(rng));
            for (int k = 0; k < length && x < width; ++k, ++x) {
                row[static_cast<size_t>(x)] = isZero ? 0 : (repeat ? v : static_cast<uint8_t>(value(rng)));
            }
        }
    }
    return rows;
}

}  // namespace palette8_test
