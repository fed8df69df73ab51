// The probe's picture and colours; check_picture.py computes the same.
#pragma once

#include <cstdint>

namespace probe {

constexpr int width = 64;
constexpr int height = 48;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// Blocks of 8 by 8 pixels, each a different entry of the free range.
constexpr uint8_t valueAt(int x, int y) { return static_cast<uint8_t>(10 + (x / 8) + (y / 8) * 8); }

constexpr Rgb colourOf(int value) {
    return Rgb{static_cast<uint8_t>(value * 37), static_cast<uint8_t>(value * 91 + 17),
               static_cast<uint8_t>(value * 53 + 101)};
}

}  // namespace probe
