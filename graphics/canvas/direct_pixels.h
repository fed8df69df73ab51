// Pixel stores of the 16- and 24-bit surfaces and the row loops their direct
// operations share: each loop takes the address of its first target pixel and
// walks memory, one palette lookup per indexed source pixel.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "graphics/core/fixed.h"
#include "graphics/core/palette.h"

namespace graphics {

// Rgb555 pixels: little-endian 16-bit words.
struct Rgb555Pixels {
    using Value = uint16_t;
    static constexpr int bytes = 2;
    static Value ofColour(uint16_t colour) { return colour; }
    static Value ofIndex(const Palette& palette, uint8_t index) { return palette.colours555[index]; }
    static void store(uint8_t* p, Value v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, 2);  // one unaligned store
        } else {
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
        }
    }
    static Value load(const uint8_t* p) {
        if constexpr (std::endian::native == std::endian::little) {
            Value v;
            std::memcpy(&v, p, 2);
            return v;
        } else {
            return static_cast<Value>(p[0] | p[1] << 8);
        }
    }
    static bool isZero(const uint8_t* p) { return (p[0] | p[1]) == 0; }
};

// Bgr24 pixels: three bytes blue, green, red.
struct Bgr24Pixels {
    using Value = ColourTriple;
    static constexpr int bytes = 3;
    // Byte 3 of the colour is never drawn.
    static Value ofColour(uint32_t colour) {
        return Value{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                     static_cast<uint8_t>(colour >> 16)};
    }
    static Value ofIndex(const Palette& palette, uint8_t index) { return palette.colours[index]; }
    static void store(uint8_t* p, Value v) {
        p[0] = v.blue;
        p[1] = v.green;
        p[2] = v.red;
    }
    static Value load(const uint8_t* p) { return Value{p[0], p[1], p[2]}; }
    static bool isZero(const uint8_t* p) { return (p[0] | p[1] | p[2]) == 0; }
};

// n pixels from target, each set to v: a few stores, then the filled part
// copied onto the rest in doubling blocks, so long runs cost about a memset.
template <typename Px>
inline void fillPixels(uint8_t* target, int32_t n, typename Px::Value v) {
    constexpr int32_t seed = 8;
    const int32_t first = n < seed ? n : seed;
    for (int32_t i = 0; i < first; ++i) Px::store(target + i * Px::bytes, v);
    const size_t total = static_cast<size_t>(n) * Px::bytes;
    size_t filled = static_cast<size_t>(first) * Px::bytes;
    while (filled < total) {
        const size_t block = filled < total - filled ? filled : total - filled;
        std::memcpy(target + filled, target, block);
        filled += block;
    }
}

// n indexed source bytes onto n target pixels, source index i put as the
// colour of map(i) in palette; zero sources are skipped when transparent.
template <typename Px, typename Map>
inline void putIndexedRow(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t n, bool transparent,
                          const Palette& palette, Map map) {
    if (transparent) {
        for (int32_t i = 0; i < n; ++i, target += Px::bytes) {
            const uint8_t v = source[i];
            if (v != 0) Px::store(target, Px::ofIndex(palette, map(v)));
        }
    } else {
        for (int32_t i = 0; i < n; ++i, target += Px::bytes) Px::store(target, Px::ofIndex(palette, map(source[i])));
    }
}

// The same with the source sampled at a >> 8, a starting at srcX and moving
// by stepX per target pixel (the scaled spans).
template <typename Px, typename Map>
inline void putScaledIndexedRow(uint8_t* __restrict target, const uint8_t* __restrict row, int32_t n, Fixed srcX,
                                Fixed stepX, bool transparent, const Palette& palette, Map map) {
    Fixed a = srcX;
    if (transparent) {
        for (int32_t i = 0; i < n; ++i, target += Px::bytes, a += stepX) {
            const uint8_t v = row[fixedToInt(a)];
            if (v != 0) Px::store(target, Px::ofIndex(palette, map(v)));
        }
    } else {
        for (int32_t i = 0; i < n; ++i, target += Px::bytes, a += stepX) {
            Px::store(target, Px::ofIndex(palette, map(row[fixedToInt(a)])));
        }
    }
}

// n source pixels of the target's own format; all-zero ones are skipped when
// transparent, opaque rows are one block copy.
template <typename Px>
inline void copyNativeRow(uint8_t* __restrict target, const uint8_t* __restrict source, int32_t n, bool transparent) {
    if (!transparent) {
        std::memcpy(target, source, static_cast<size_t>(n) * Px::bytes);
        return;
    }
    if constexpr (Px::bytes == 2) {
        // Blocks of words selected in registers and stored whole: branch free
        // with a known trip count, so the compiler vectorises them.
        constexpr int32_t block = 16;
        int32_t i = 0;
        for (; i + block <= n; i += block) {
            uint16_t s[block], t[block];
            std::memcpy(s, source + 2 * i, sizeof s);
            std::memcpy(t, target + 2 * i, sizeof t);
            for (int32_t k = 0; k < block; ++k) t[k] = s[k] != 0 ? s[k] : t[k];
            std::memcpy(target + 2 * i, t, sizeof t);
        }
        for (; i < n; ++i) {
            if (!Px::isZero(source + 2 * i)) std::memcpy(target + 2 * i, source + 2 * i, 2);
        }
    } else {
        for (int32_t i = 0; i < n; ++i, target += Px::bytes, source += Px::bytes) {
            if (!Px::isZero(source)) std::memcpy(target, source, Px::bytes);
        }
    }
}

// The pixel map that changes nothing: index i stays i.
struct IdentityMap {
    uint8_t operator()(uint8_t v) const { return v; }
};

}  // namespace graphics
