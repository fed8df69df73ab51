// Palette setters and the nearest-colour search.
#include "graphics/core/palette.h"

namespace graphics {

// Both setters fill the 24-bit and 15-bit tables together, and the searches read only the 24-bit
// one. Indices are not checked, so first must be at least 0 and first + count at most 256.
void Palette::setColours(const ColourTriple* triples, int first, int count) {
    for (int i = 0; i < count; ++i) {
        colours[first + i] = triples[i];
        colours555[first + i] = toRgb555(triples[i]);
    }
}

int Palette::setColours555(const uint16_t* values, int first, int count) {
    for (int i = 0; i < count; ++i) {
        colours555[first + i] = values[i];
        colours[first + i] = fromRgb555(values[i]);
    }
    return 0;
}

uint8_t Palette::nearestColour(ColourTriple colour, int first, int last) const {
    // Larger than any real distance (3 * 255^2), so the first entry is always taken.
    int best = 0x30000;
    int answer = 0;
    for (int i = first; i <= last; ++i) {
        const ColourTriple& c = colours[i];
        const int dr = colour.red - c.red;
        const int dg = colour.green - c.green;
        const int db = colour.blue - c.blue;
        // With green and blue equal, red 10 against entries with red 0 and 16 gives 100 and 36, so
        // the second wins.
        const int d = dr * dr + db * db + dg * dg;
        if (d < best) {
            best = d;
            answer = i;
        }
    }
    return static_cast<uint8_t>(answer);
}

// White, 0x7FFF, is searched as 248, 248, 248 rather than 255.
uint8_t Palette::nearestColour555(uint16_t value, int first, int last) const {
    return nearestColour(fromRgb555(value), first, last);
}

}  // namespace graphics
