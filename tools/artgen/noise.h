// Deterministic noise for procedural textures: the same numbers on every run and
// every machine, from an integer hash rather than a library generator.
#pragma once

#include <cstdint>

namespace artgen {

// 0..1 from a lattice point and a seed.
float hashUnit(int32_t x, int32_t y, uint32_t seed);
// Smoothly interpolated lattice noise, 0..1; period wraps the lattice so that
// textures tile (0 for no wrap).
float valueNoise(float x, float y, uint32_t seed, int period = 0);
// Sum of octaves of valueNoise, normalised to 0..1.
float fractalNoise(float x, float y, int octaves, uint32_t seed, int period = 0);

// A small generator for placing things (stars, rivets, cracks) deterministically.
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t next();
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t state;
};

}  // namespace artgen
