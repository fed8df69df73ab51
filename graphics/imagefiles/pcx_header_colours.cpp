// The 16-colour table of the PCX header, read as each old display used it.
#include "graphics/imagefiles/pcx_header_colours.h"

#include <algorithm>
#include <iterator>

namespace graphics {
namespace {

constexpr int tableOffset = 16;
constexpr uint8_t noPaletteVersion = 3;  // PC Paintbrush 2.8 without palette information

// The 16 colours of the CGA and the EGA's default palette, red, green, blue.
constexpr uint8_t rgbi[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

ColourTriple rgbiColour(int index) { return ColourTriple{rgbi[index][2], rgbi[index][1], rgbi[index][0]}; }

// A 4-colour picture stores CGA choices, not colours, when the table holds
// nothing past them: the background in the high nibble of byte 0 and the
// colour burst, palette and intensity bits at the top of byte 3.
bool holdsCgaChoices(const uint8_t* table) {
    return std::all_of(table + 4, table + 12, [](uint8_t b) { return b == 0; });
}

void cgaColours(const uint8_t* table, ColourTriple (&colours)[256]) {
    const uint8_t choices = table[3];
    const bool monochrome = (choices & 0x80) != 0;  // colour burst off
    const bool whitePalette = (choices & 0x40) != 0;
    const int bright = (choices & 0x20) != 0 ? 8 : 0;
    const int yellowPalette[3] = {2, 4, 6};  // green, red, brown
    const int whiteColours[3] = {3, 5, 7};   // cyan, magenta, light grey
    const int burstOff[3] = {3, 4, 7};       // cyan, red, light grey
    const int* chosen = monochrome ? burstOff : whitePalette ? whiteColours : yellowPalette;
    colours[0] = rgbiColour(table[0] >> 4);
    for (int i = 0; i < 3; ++i) colours[1 + i] = rgbiColour(chosen[i] + bright);
}

}  // namespace

void pcxHeaderColours(const uint8_t* header, int bitsPerPixel, int planes, ColourTriple (&colours)[256]) {
    std::fill(std::begin(colours), std::end(colours), ColourTriple{});
    const uint8_t* table = header + tableOffset;
    const int count = 1 << (bitsPerPixel * planes);
    if (count == 4 && planes == 1 && (header[1] == noPaletteVersion || holdsCgaChoices(table))) {
        cgaColours(table, colours);
        return;
    }
    const bool noPalette = header[1] == noPaletteVersion;
    if (noPalette && count > 2) {
        for (int i = 0; i < count; ++i) colours[i] = rgbiColour(i);
        return;
    }
    for (int i = 0; i < count; ++i) {
        colours[i] = ColourTriple{table[3 * i + 2], table[3 * i + 1], table[3 * i]};
    }
    // Two-colour files often leave the table empty: they are black on white.
    if (count == 2 && (noPalette || colours[0] == colours[1])) {
        colours[0] = ColourTriple{0, 0, 0};
        colours[1] = ColourTriple{255, 255, 255};
    }
}

}  // namespace graphics
