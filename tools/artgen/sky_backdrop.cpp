// The game's backdrop: a sky that hazes into the fog colour at the horizon,
// cumulus clouds, two ranges of distant hills and farmland in perspective.
#include <cmath>

#include "tools/artgen/game_art.h"
#include "tools/artgen/noise.h"

namespace artgen {
namespace {

constexpr int width = 640, height = 480;

Rgb skyAt(float y) {
    const float t = std::clamp((horizonRow - y) / horizonRow, 0.0f, 1.0f);
    const Rgb zenith = rgb(38, 72, 156), middle = rgb(92, 138, 212);
    if (t > 0.45f) return mix(middle, zenith, (t - 0.45f) / 0.55f);
    return mix(fogColour, middle, std::pow(t / 0.45f, 0.8f));
}

// Cloud density 0..1; clouds flatten and shrink towards the horizon.
float cloudDensity(float x, float y) {
    const float depth = std::clamp((horizonRow - y) / 200.0f, 0.08f, 1.0f);
    const float nx = x / (150.0f * depth), ny = y / (55.0f * depth);
    float n = fractalNoise(nx, ny, 5, 77);
    // A band of clouds in the middle sky, thinner near the top.
    const float band = std::exp(-std::pow((y - 150.0f) / 80.0f, 2.0f));
    n = n * (0.55f + 0.45f * band);
    return std::clamp((n - 0.42f) * 4.5f, 0.0f, 1.0f);
}

float ridge(float x, float base, float amplitude, float scale, uint32_t seed) {
    return base - amplitude * fractalNoise(x / scale, 0.5f, 5, seed);
}

Rgb groundAt(float x, float y) {
    // The ground plane seen by a camera 2 units up: row to distance, column to side.
    const float below = y - horizonRow;
    const float z = 480.0f / below;
    const float side = (x - 320.0f) * z / 320.0f + 2.3f;
    // Fields of irregular width, their edges wandering a little.
    const float fx = side / 5.0f + 0.25f * valueNoise(z / 6.0f, side / 20.0f, 5);
    const float fz = z / 7.0f + 0.2f * valueNoise(side / 6.0f, 3.0f, 6);
    const int32_t cellX = static_cast<int32_t>(std::floor(fx)), cellZ = static_cast<int32_t>(std::floor(fz));
    const float field = hashUnit(cellX, cellZ, 31);
    const Rgb crops[6] = {rgb(86, 128, 52), rgb(124, 152, 60), rgb(182, 160, 84),
                          rgb(62, 102, 44), rgb(150, 116, 70), rgb(104, 140, 70)};
    Rgb c = crops[std::min(5, static_cast<int>(field * 6))];
    // Furrows, along or across the field, fading with distance.
    const bool along = hashUnit(cellX, cellZ, 32) > 0.5f;
    const float furrow = 0.5f + 0.5f * std::sin((along ? side : z) * 7.0f);
    const float near = std::clamp(1.4f - z / 30.0f, 0.0f, 1.0f);
    c = c * (1.0f + 0.3f * (furrow - 0.5f) * near);
    c = c * (0.82f + 0.3f * fractalNoise(side * 0.9f, z * 0.9f, 3, 12));
    // Hedgerows along the field edges.
    const float ex = std::fabs(fx - std::round(fx)) * 5.0f, ez = std::fabs(fz - std::round(fz)) * 7.0f;
    if (std::min(ex, ez) < 0.18f) c = rgb(46, 74, 38) * (0.8f + 0.4f * valueNoise(side * 3, z * 3, 13));
    // Haze with distance.
    const float haze = 1.0f - std::exp(-z / 60.0f);
    return mix(c, fogColour, std::clamp(haze, 0.0f, 1.0f));
}

}  // namespace

ColourImage paintSkyBackdrop() {
    ColourImage img(width, height);
    const Rgb sunColour = rgb(255, 244, 214);
    for (int y = 0; y < horizonRow + 1; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb c = skyAt(y + 0.5f);
            // A warm glow from the sun high on the right.
            const float dx = x - 520.0f, dy = y - 70.0f;
            const float glow = std::exp(-(dx * dx + dy * dy) / (2 * 110.0f * 110.0f));
            c = mix(c, sunColour, 0.45f * glow);
            const float d = cloudDensity(x, y);
            if (d > 0) {
                // Lit from above: compare with the density a little higher up.
                const float above = cloudDensity(x - 2, y - 4);
                const float light = std::clamp(0.75f + (d - above) * 1.4f, 0.35f, 1.0f);
                const float depth = std::clamp((horizonRow - y) / 200.0f, 0.0f, 1.0f);
                Rgb cloud = mix(rgb(150, 158, 196), rgb(252, 250, 246), light);
                cloud = mix(fogColour, cloud, 0.35f + 0.65f * depth);
                c = mix(c, cloud, std::min(1.0f, d * 1.6f));
            }
            img.at(x, y) = Rgba{c, 1};
        }
    }
    // Two hill ranges; the farther is nearly lost in the haze.
    for (int x = 0; x < width; ++x) {
        const float farTop = ridge(x, horizonRow - 6.0f, 34.0f, 120.0f, 901);
        const float nearTop = ridge(x, horizonRow + 2.0f, 22.0f, 70.0f, 902);
        for (int y = static_cast<int>(farTop); y <= horizonRow + 2; ++y) {
            const float cover = std::clamp(y + 1.0f - farTop, 0.0f, 1.0f);
            const float shade = fractalNoise(x / 18.0f, y / 9.0f, 3, 903);
            const Rgb hill = mix(rgb(118, 128, 172), rgb(146, 150, 190), shade);
            Rgba& p = img.at(x, y);
            p.c = mix(p.c, hill, cover);
        }
        for (int y = static_cast<int>(nearTop); y <= horizonRow + 2; ++y) {
            const float cover = std::clamp(y + 1.0f - nearTop, 0.0f, 1.0f);
            const float shade = fractalNoise(x / 10.0f, y / 5.0f, 4, 904);
            const Rgb hill = mix(rgb(70, 98, 96), rgb(106, 128, 118), shade);
            Rgba& p = img.at(x, y);
            p.c = mix(p.c, mix(hill, fogColour, 0.25f), cover);
        }
    }
    // Farmland, four samples a pixel so that the far fields do not shimmer.
    for (int y = horizonRow + 3; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) sum = sum + groundAt(x + 0.25f + 0.5f * i, y + 0.25f + 0.5f * j);
            }
            img.at(x, y) = Rgba{sum * 0.25f, 1};
        }
    }
    // The near hills' foot blends into the fields.
    for (int y = horizonRow - 1; y <= horizonRow + 4; ++y) {
        for (int x = 0; x < width; ++x) {
            img.at(x, y).c = mix(img.at(x, y).c, fogColour, 0.3f);
        }
    }
    return img;
}

}  // namespace artgen
