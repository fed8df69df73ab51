// One test surface of each kind (Canvas8, the generic indexed surface,
// Canvas16, Canvas24) with padding after every row, read back as the raw
// value of each pixel, so that one test runs on every surface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas_fixtures.h"
#include "graphics/canvas/canvas.h"

namespace palette8_test {

// Direct8 and Generic8 share the Indexed8 format and differ only in the canvas class that draws on
// it.
enum class SurfaceKind { Direct8, Generic8, Rgb555, Bgr24 };

inline const char* nameOf(SurfaceKind k) {
    switch (k) {
        case SurfaceKind::Direct8: return "Canvas8";
        case SurfaceKind::Generic8: return "generic 8-bit";
        case SurfaceKind::Rgb555: return "Canvas16";
        default: return "Canvas24";
    }
}

constexpr SurfaceKind allSurfaces[] = {SurfaceKind::Direct8, SurfaceKind::Generic8, SurfaceKind::Rgb555,
                                       SurfaceKind::Bgr24};

// The descriptor points at the palette member of the same object, so a surface must stay where it
// was built: after a move the pointer would still lead to the old object.
struct AnySurface {
    static constexpr int padding = 3;
    static constexpr uint8_t paddingByte = 0x5A;
    graphics::Palette palette = exactPalette();
    // bytes counts the bytes of one pixel. It is declared before pixels because members are
    // initialised in declaration order and the pitch of pixels is computed from it.
    int width, height, bytes;
    Pixels pixels;
    std::unique_ptr<graphics::Canvas> canvas;

    // The pitch is the row's bytes plus the padding: a Bgr24 surface 5 pixels wide gets 5 * 3 + 3
    // = 18 bytes a row.
    AnySurface(SurfaceKind kind, int width, int height)
        : width(width),
          height(height),
          bytes(kind == SurfaceKind::Rgb555  ? 2
                : kind == SurfaceKind::Bgr24 ? 3
                                             : 1),
          pixels(kind == SurfaceKind::Rgb555  ? PixelFormat::Rgb555
                 : kind == SurfaceKind::Bgr24 ? PixelFormat::Bgr24
                                              : PixelFormat::Indexed8,
                 width, height, width * bytes + padding, paddingByte) {
        pixels.info.palette = &palette;
        // The whole buffer starts out as the padding byte; only the drawable part of each row is
        // cleared, and the tail keeps its marker.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width * bytes; ++x) pixels.at(x, y) = 0;
        }
        if (kind == SurfaceKind::Generic8) {
            canvas = std::make_unique<GenericCanvas8>(pixels.info);
        } else {
            canvas.reset(graphics::createCanvas(pixels.info));
        }
    }

    // Pixels::at counts in bytes, hence x * bytes. The lowest address gives the lowest bits, so
    // the bytes 1, 2, 3 read as 0x030201.
    uint32_t raw(int x, int y) {
        uint32_t v = 0;
        for (int k = 0; k < bytes; ++k) v |= uint32_t{pixels.at(x * bytes + k, y)} << (8 * k);
        return v;
    }
    void setRaw(int x, int y, uint32_t v) {
        for (int k = 0; k < bytes; ++k) pixels.at(x * bytes + k, y) = static_cast<uint8_t>(v >> (8 * k));
    }
    // The raw form of palette index i on this surface.
    uint32_t rawOfIndex(uint8_t i) const {
        if (bytes == 1) return i;
        if (bytes == 2) return palette.colours555[i];
        const graphics::ColourTriple c = palette.colours[i];
        // Blue sits in the low byte to agree with raw() on blue, green, red memory order. Index 33
        // is blue 8, green 8, red 0x80, so 0x800808.
        return uint32_t{c.blue} | uint32_t{c.green} << 8 | uint32_t{c.red} << 16;
    }
    // Shows whether a draw ran past the right edge of some row into the bytes behind it.
    bool paddingIntact() {
        for (int y = 0; y < height; ++y) {
            for (int k = 0; k < padding; ++k) {
                if (pixels.at(width * bytes + k, y) != paddingByte) return false;
            }
        }
        return true;
    }
    // Rows of '#' (value set) and '.' for failure messages.
    std::string picture(uint32_t background = 0) {
        std::string s;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) s += raw(x, y) != background ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

}  // namespace palette8_test
