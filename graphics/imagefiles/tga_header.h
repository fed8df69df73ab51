// The 18-byte header of TGA files and the numbered codes in it, shared by the
// TGA reader and writer.
#pragma once

#include <cstdint>

namespace graphics::tga {

constexpr int headerSize = 18;

enum class ImageType : uint8_t {
    ColourMapped = 1,
    TrueColour = 2,
    Grey = 3,
    RunLengthColourMapped = 9,
    RunLengthTrueColour = 10,
    RunLengthGrey = 11,
};

constexpr uint8_t runLengthBit = 8;
constexpr uint8_t rightToLeftBit = 0x10;
constexpr uint8_t topDownBit = 0x20;
constexpr uint8_t alphaBitsMask = 0x0F;
constexpr int longestPacket = 128;

struct Header {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;  // 1: a colour map follows the id field
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;  // index of the map's first entry
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;  // 15, 16, 24 or 32
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelBits = 0;
    uint8_t descriptor = 0;  // alpha bits, right-to-left and top-down flags
};

}  // namespace graphics::tga
