// Explosions: a fireball that swells, cools through yellow, orange and red and
// leaves a ragged cloud of smoke. They are shown four to eight times their size,
// so the colour bands are broad and the shapes chunky.
#include <cmath>

#include "tools/artgen/game_art.h"
#include "tools/artgen/noise.h"

namespace artgen {
namespace {

Rgb fireColour(float heat) {
    struct Stop {
        float at;
        Rgb colour;
    };
    const Stop ramp[] = {{0.0f, rgb(58, 52, 50)},    {0.12f, rgb(96, 80, 70)},   {0.25f, rgb(176, 52, 22)},
                         {0.45f, rgb(238, 118, 24)}, {0.65f, rgb(255, 196, 60)}, {0.85f, rgb(255, 246, 170)},
                         {1.0f, rgb(255, 255, 240)}};
    heat = std::clamp(heat, 0.0f, 1.0f);
    for (size_t i = 1; i < std::size(ramp); ++i) {
        if (heat <= ramp[i].at) {
            return mix(ramp[i - 1].colour, ramp[i].colour, (heat - ramp[i - 1].at) / (ramp[i].at - ramp[i - 1].at));
        }
    }
    return ramp[std::size(ramp) - 1].colour;
}

std::vector<ColourFrame> paintBlast(int size, int frameCount, uint32_t seed, float cells) {
    std::vector<ColourFrame> frames;
    const float centre = size / 2.0f;
    for (int f = 0; f < frameCount; ++f) {
        const float t = (f + 0.5f) / frameCount;
        const float radius = centre * (0.3f + 0.68f * (1 - std::pow(1 - t, 2.5f)));
        ColourImage img(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = (x + 0.5f - centre) / radius, dy = (y + 0.5f - centre) / radius;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Turbulence that boils outwards as the blast grows.
                const float n = fractalNoise(dx * cells + 7, dy * cells - t * 2.5f + 7, 3, seed);
                const float edge = d + (n - 0.5f) * 0.7f;
                if (edge >= 1.0f) continue;
                // Smoke thins into holes late in the blast.
                const float holes = fractalNoise(dx * cells * 1.6f + 3, dy * cells * 1.6f + 3, 2, seed + 9);
                if (t > 0.62f && holes < (t - 0.62f) * 1.25f + edge * 0.2f) continue;
                const float core = (1 - edge) * 1.3f + (n - 0.5f) * 0.5f;
                const float heat = core * std::pow(1 - t, 1.1f) * 1.5f + (f == 0 ? 0.4f : 0.0f);
                img.at(x, y) = Rgba{fireColour(heat), 1};
            }
        }
        // Sparks thrown out in the first frames.
        if (t < 0.45f) {
            Dice dice(seed + f);
            for (int s = 0; s < size / 3; ++s) {
                const float angle = dice.between(0, 6.2831853f);
                const float reach = radius * dice.between(0.9f, 1.6f) * (0.6f + t);
                const int sx = static_cast<int>(centre + std::cos(angle) * reach);
                const int sy = static_cast<int>(centre + std::sin(angle) * reach);
                if (img.inside(sx, sy)) img.at(sx, sy) = Rgba{rgb(255, 230, 120), 1};
            }
        }
        frames.push_back(ColourFrame{std::move(img), size / 2, size / 2});
    }
    return frames;
}

}  // namespace

std::vector<ColourFrame> paintLargeBlast() { return paintBlast(64, 15, 301, 2.2f); }
std::vector<ColourFrame> paintSmallBlast() { return paintBlast(32, 6, 302, 1.6f); }

}  // namespace artgen
