// The 256-colour table that gives 8-bit pixel values their colours.
#pragma once

#include <cstdint>

namespace graphics {

// A colour as the library stores it everywhere: blue, green, red.
struct ColourTriple {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    friend constexpr bool operator==(const ColourTriple&, const ColourTriple&) = default;
};
static_assert(sizeof(ColourTriple) == 3, "tables of colours are 768 bytes");

// 15-bit colour: red in bits 10-14, green 5-9, blue 0-4, each the top five bits.
constexpr uint16_t toRgb555(ColourTriple c) {
    return static_cast<uint16_t>(((c.red & 0xF8) << 7) | ((c.green & 0xF8) << 2) | (c.blue >> 3));
}

// The low three bits of each component come back as zero.
constexpr ColourTriple fromRgb555(uint16_t v) {
    return ColourTriple{static_cast<uint8_t>((v & 0x1F) * 8), static_cast<uint8_t>((v >> 2) & 0xF8),
                        static_cast<uint8_t>(((v >> 10) & 0x1F) * 8)};
}

class Palette {
public:
    ColourTriple colours[256];
    uint16_t colours555[256] = {};
    // Optional table from a 15-bit value to an entry index; when set, nearest-colour
    // lookups read it instead of searching. The Palette does not own it.
    const uint8_t* inverse = nullptr;

    // Copies count triples into entries first.. and keeps colours555 in step.
    void setColours(const ColourTriple* triples, int first, int count);
    // Copies count 15-bit values into entries first.. and expands them into colours.
    int setColours555(const uint16_t* values, int first, int count);

    // The entry among first..last (inclusive) closest to the colour by squared
    // distance; the lowest index wins a tie, and an empty range gives 0.
    uint8_t nearestColour(ColourTriple colour, int first, int last) const;
    uint8_t nearestColour555(uint16_t value, int first, int last) const;
};

}  // namespace graphics
