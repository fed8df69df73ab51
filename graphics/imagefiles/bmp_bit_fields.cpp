// Widening bit-field pixels. A channel of n bits becomes v * 255 / (2^n - 1),
// rounded down, as Pillow widens them: full scale stays full scale. Alpha is
// laid over black as the PNG reader does, (c * a + 127) / 255.
#include "graphics/imagefiles/bmp_bit_fields.h"

#include <bit>

#include "graphics/core/little_endian.h"
#include "graphics/imagefiles/bgrx_rows.h"

namespace graphics {

bool BitFieldPixels::setMasks(const uint32_t (&masks)[4], int bitCount) {
    bytesPerPixel_ = bitCount / 8;
    const uint64_t room = bitCount >= 32 ? 0xFFFFFFFFull : (uint64_t{1} << bitCount) - 1;
    for (int i = 0; i < 4; ++i) {
        Channel& c = channels_[i];
        c = Channel{};
        c.mask = masks[i];
        if (c.mask == 0) continue;
        if (c.mask > room) return false;
        c.shift = std::countr_zero(c.mask);
        const uint32_t run = c.mask >> c.shift;
        if ((run & (run + 1)) != 0) return false;  // not one run of bits
        c.bits = std::popcount(run);
        if (c.bits <= 8) {
            for (uint32_t v = 0; v <= run; ++v) c.widened[v] = static_cast<uint8_t>(v * 255 / run);
        }
    }
    alpha_ = masks[3] != 0;
    bgrBytes_ = bitCount == 32 && masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
    alphaByte_ = !alpha_ || masks[3] == 0xFF000000;
    return true;
}

uint8_t BitFieldPixels::Channel::widen(uint32_t pixel) const {
    const uint32_t v = (pixel & mask) >> shift;
    if (bits <= 8) return widened[v];
    const uint64_t full = (uint64_t{1} << bits) - 1;
    return static_cast<uint8_t>(uint64_t{v} * 255 / full);
}

uint32_t BitFieldPixels::pixelAt(const uint8_t* in, int32_t x) const {
    return bytesPerPixel_ == 2 ? loadU16le(in + 2 * x) : loadU32le(in + 4 * x);
}

void BitFieldPixels::widenRow(const uint8_t* in, uint8_t* out, int32_t count, uint8_t& alphaSeen) const {
    // The form most files take has its own loop.
    if (bgrBytes_ && alphaByte_) {
        bgrxToBgr(in, out, count, alpha_, alphaSeen);
        return;
    }
    for (int32_t x = 0; x < count; ++x) {
        const uint32_t p = pixelAt(in, x);
        uint8_t* bgr = out + 3 * x;
        bgr[0] = channels_[2].widen(p);
        bgr[1] = channels_[1].widen(p);
        bgr[2] = channels_[0].widen(p);
        if (!alpha_) continue;
        const unsigned a = channels_[3].widen(p);
        alphaSeen |= static_cast<uint8_t>(a);
        if (a == 255) continue;
        for (int i = 0; i < 3; ++i) bgr[i] = static_cast<uint8_t>((bgr[i] * a + 127) / 255);
    }
}

}  // namespace graphics
