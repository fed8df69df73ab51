// Small builders shared by the remapped, blended and scaled draw tests: pixel
// blocks, a run packer for RunPacked8 sources, and seeded random content.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/canvas/canvas8.h"
#include "graphics/core/raster_info.h"

namespace spans_test {

// Pixels owned by the test, described by a RasterInfo over them.
struct Pixels {
    std::vector<uint8_t> bytes;
    graphics::RasterInfo info;

    Pixels(graphics::PixelFormat format, int width, int height, uint8_t transparent = 0, int padding = 0)
        : bytes(static_cast<size_t>((width * graphics::bytesPerPixel(format) + padding) * height + 1)) {
        const int pitch = width * graphics::bytesPerPixel(format) + padding;
        info = graphics::RasterInfo(bytes.data(), format, transparent, static_cast<int16_t>(width),
                                    static_cast<int16_t>(height), static_cast<int16_t>(pitch));
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    uint8_t* row(int y) { return bytes.data() + y * info.pitch; }
    uint8_t& at(int x, int y) { return row(y)[x]; }
    uint8_t at(int x, int y) const { return bytes[static_cast<size_t>(y * info.pitch + x)]; }
};

// A Canvas8 over its own pixels, every byte starting as fill.
struct Target8 {
    Pixels pixels;
    graphics::Canvas8 canvas;

    Target8(int width, int height, uint8_t fill, graphics::Palette* palette = nullptr)
        : pixels(graphics::PixelFormat::Indexed8, width, height), canvas(withPalette(pixels, fill, palette)) {}

    std::vector<uint8_t> row(int y) { return std::vector<uint8_t>(pixels.row(y), pixels.row(y) + pixels.info.width); }
    std::vector<uint8_t> all() const { return pixels.bytes; }

private:
    static const graphics::RasterInfo& withPalette(Pixels& p, uint8_t fill, graphics::Palette* palette) {
        for (auto& b : p.bytes) b = fill;
        p.info.palette = palette;
        return p.info;
    }
};

// Packs rows of an Indexed8 block into runs: fills for repeats, literals
// otherwise, at most 127 pixels a run, and the end-of-data byte after the last row.
inline std::vector<uint8_t> packRows(const graphics::RasterInfo& image) {
    std::vector<uint8_t> out;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels + y * image.pitch;
        int x = 0;
        while (x < image.width) {
            int same = 1;
            while (x + same < image.width && same < 127 && row[x + same] == row[x]) ++same;
            if (same >= 3) {
                out.push_back(static_cast<uint8_t>(same));
                out.push_back(row[x]);
                x += same;
                continue;
            }
            int count = 0;
            while (x + count < image.width && count < 127 &&
                   !(x + count + 2 < image.width && row[x + count] == row[x + count + 1] &&
                     row[x + count] == row[x + count + 2])) {
                ++count;
            }
            if (count == 0) count = 1;
            out.push_back(static_cast<uint8_t>(0x80 | count));
            out.insert(out.end(), row + x, row + x + count);
            x += count;
        }
    }
    out.push_back(0);
    return out;
}

// A RunPacked8 descriptor over packed data that the caller keeps alive.
inline graphics::RasterInfo packedInfo(std::vector<uint8_t>& data, const graphics::RasterInfo& from) {
    graphics::RasterInfo info;
    info.pixels = data.data();
    info.format = graphics::PixelFormat::RunPacked8;
    info.transparent = from.transparent;
    info.width = from.width;
    info.height = from.height;
    info.pitch = from.width;
    info.size = static_cast<int32_t>(data.size());
    info.palette = from.palette;
    return info;
}

// Sprite-like content: runs of zeros and of one colour mixed with noise, so
// that both fill and literal runs and both sides of the transparency test occur.
inline void fillSpriteLike(graphics::RasterInfo& image, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> length(1, 12);
    std::uniform_int_distribution<int> value(0, 255);
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = image.pixels + y * image.pitch;
        int x = 0;
        while (x < image.width) {
            const int k = kind(random);
            const int n = length(random);
            const uint8_t fill = static_cast<uint8_t>(k == 0 ? 0 : value(random));
            for (int i = 0; i < n && x < image.width; ++i, ++x) {
                row[x] = k == 3 ? static_cast<uint8_t>(value(random)) : fill;
            }
        }
    }
}

inline void fillNoise(std::vector<uint8_t>& bytes, std::mt19937& random) {
    std::uniform_int_distribution<int> value(0, 255);
    for (auto& b : bytes) b = static_cast<uint8_t>(value(random));
}

}  // namespace spans_test
