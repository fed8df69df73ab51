// Full-colour working pictures: the artwork is painted here first, in floating
// point with coverage, and only reduced to palette indices at the end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace artgen {

// Components 0..255; alpha 0..1 (coverage of a sprite pixel).
struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r / 255.0f, a.g * b.g / 255.0f, a.b * b.b / 255.0f}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline Rgb clampRgb(Rgb c) {
    return {std::clamp(c.r, 0.0f, 255.0f), std::clamp(c.g, 0.0f, 255.0f), std::clamp(c.b, 0.0f, 255.0f)};
}
constexpr Rgb rgb(int r, int g, int b) { return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)}; }

struct Rgba {
    Rgb c;
    float a = 0;
};

class ColourImage {
public:
    ColourImage() = default;
    ColourImage(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}

    int width() const { return w; }
    int height() const { return h; }
    Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    void fill(Rgb c, float a = 1.0f) {
        for (Rgba& p : px) p = Rgba{c, a};
    }
    // Paints c over the pixel with coverage a (the usual "over" operator).
    void blend(int x, int y, Rgb c, float a) {
        if (!inside(x, y) || a <= 0) return;
        Rgba& p = at(x, y);
        a = std::min(a, 1.0f);
        const float out = a + p.a * (1 - a);
        if (out <= 0) return;
        p.c = (c * a + p.c * (p.a * (1 - a))) * (1.0f / out);
        p.a = out;
    }
    // Box-filters a picture drawn at factor times the size down to this one.
    static ColourImage downsample(const ColourImage& big, int factor);

private:
    int w = 0, h = 0;
    std::vector<Rgba> px;
};

inline ColourImage ColourImage::downsample(const ColourImage& big, int factor) {
    ColourImage out(big.width() / factor, big.height() / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            Rgb sum;
            float alpha = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Rgba& p = big.at(x * factor + i, y * factor + j);
                    sum = sum + p.c * p.a;
                    alpha += p.a;
                }
            }
            // Colours are averaged weighted by coverage, so edges keep their hue.
            out.at(x, y) = Rgba{alpha > 0 ? sum * (1.0f / alpha) : Rgb{}, alpha / n};
        }
    }
    return out;
}

}  // namespace artgen
