// The probe window's pattern, shared by the probe and the pixel check's
// generator: every index in use, neighbours far apart in colour.
#pragma once

#include <cstdint>

namespace probe {

constexpr int width = 240;
constexpr int height = 160;

struct Colour {
    uint8_t red, green, blue;
};

constexpr uint8_t index(int x, int y) { return static_cast<uint8_t>((x * 7 + y * 13) & 0xFF); }

// The colour table, and a second one the P key swaps in.
constexpr Colour colour(int i, bool swapped) {
    return swapped
               ? Colour{static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 5) & 0xFF), static_cast<uint8_t>(i)}
               : Colour{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 3) & 0xFF)};
}

}  // namespace probe
