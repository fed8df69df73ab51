// The 16- and 32-bit pixels of bitmap files, by their channel masks, widened
// to blue, green, red bytes; an alpha channel is laid over black.
#pragma once

#include <cstdint>

namespace graphics {

class BitFieldPixels {
public:
    // False when a mask is not one run of bits inside the pixel's bitCount
    // (16 or 32). A zero colour mask gives a channel of 0; a zero alpha mask
    // means no alpha.
    bool setMasks(const uint32_t (&masks)[4], int bitCount);

    bool hasAlpha() const { return alpha_; }
    // From now on the alpha channel is not part of the pixels.
    void ignoreAlpha() { alpha_ = false; }

    // Widens count stored pixels at in to Bgr24 at out, each laid over black by
    // its alpha; alphaSeen becomes non-zero where any alpha is.
    void widenRow(const uint8_t* in, uint8_t* out, int32_t count, uint8_t& alphaSeen) const;

private:
    struct Channel {
        uint32_t mask = 0;
        int shift = 0;
        int bits = 0;
        uint8_t widened[256] = {};  // for bits of at most 8
        uint8_t widen(uint32_t pixel) const;
    };

    uint32_t pixelAt(const uint8_t* in, int32_t x) const;

    Channel channels_[4];  // red, green, blue, alpha
    int bytesPerPixel_ = 4;
    bool alpha_ = false;
    bool bgrBytes_ = false;   // 32 bits with blue, green, red in bytes 0-2
    bool alphaByte_ = false;  // and alpha, if any, in byte 3
};

}  // namespace graphics
