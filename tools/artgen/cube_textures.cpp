// The six cube textures. Each tiles with itself, so that seams on the cube's edges
// look like seams of the material.
#include <cmath>

#include "tools/artgen/cubes_art.h"
#include "tools/artgen/noise.h"
#include "tools/artgen/shapes.h"

namespace artgen {
namespace {

constexpr int n = textureSize;

// Calls shade at pixel centres, 0.5 to 63.5, so the edge tests in the patterns pick whole pixels:
// with a limit of 1.5f, 0.5 passes and 1.5 does not.
template <typename Shade>
ColourImage paintTexture(Shade shade) {
    ColourImage img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) img.at(x, y) = Rgba{clampRgb(shade(x + 0.5f, y + 0.5f)), 1};
    }
    return img;
}

ColourImage brick() {
    return paintTexture([](float x, float y) {
        const int row = static_cast<int>(y / 8);
        const float shifted = x + (row % 2 ? 8.0f : 0.0f);
        // Odd rows are shifted by half a brick, so their last brick runs over the right edge. The
        // remainder gives it the tone of the brick on the left: in row 1, x = 60.5 shifts to 68.5,
        // column 4, which becomes 0, as for x = 0.5.
        const int column = static_cast<int>(std::floor(shifted / 16)) % 4;
        const float bx = std::fmod(shifted, 16.0f), by = std::fmod(y, 8.0f);
        const float grain = fractalNoise(x / 3, y / 3, 3, 11, 64 / 3 + 1);
        if (bx < 1.5f || by < 1.5f) return mix(rgb(150, 142, 128), rgb(190, 182, 166), grain);
        const float tone = hashUnit(column, row, 12);
        Rgb c = mix(rgb(128, 48, 34), rgb(176, 82, 50), tone);
        c = c * (0.8f + 0.35f * grain);
        // Light from the top left: lit upper edge, shaded lower edge.
        if (by < 2.5f || bx < 2.5f) c = c * 1.18f;
        // Between its ends, a brick's eight pixel rows are thus one of mortar, one lit, five plain
        // and one shaded.
        if (by > 7.0f || bx > 15.0f) c = c * 0.72f;
        return c;
    });
}

ColourImage wood() {
    return paintTexture([](float x, float y) {
        const int plank = static_cast<int>(x / 16);
        const float px = std::fmod(x, 16.0f);
        // Each plank gets its own shift along its length, so the grain does not run on from one
        // plank into the next.
        const float offset = hashUnit(plank, 0, 21) * 64;
        const float wobble = fractalNoise(x / 16, (y + offset) / 16, 3, 22, 4) * 6;
        // Across a plank the angle grows by about 16 * 0.9 * 1.3 = 18.7 radians, close to three
        // rings; wobble bends them and the plank number changes where they start.
        const float rings = 0.5f + 0.5f * std::sin((px * 0.9f + wobble) * 1.3f + plank * 2.0f);
        Rgb c = mix(rgb(118, 70, 34), rgb(186, 126, 66), std::pow(rings, 0.7f));
        c = c * (0.85f + 0.25f * fractalNoise(x / 2, y / 8, 2, 23, 32));
        if (px < 1.0f) c = rgb(56, 30, 16);
        if (px >= 15.0f) c = c * 0.8f;
        return c;
    });
}

ColourImage marble() {
    return paintTexture([](float x, float y) {
        const float turbulence = fractalNoise(x / 16, y / 16, 5, 31, 4);
        // Going 64 pixels right or down adds exactly 2 pi to the angle, so the veins meet at the
        // edges. A vein lies where the sine crosses zero, and the small power below keeps it thin:
        // 0.1 already becomes about 0.45.
        const float vein = std::fabs(std::sin((x + y) * 3.14159265f / 32 + turbulence * 9));
        const float v = std::pow(vein, 0.35f);
        const float cloud = fractalNoise(x / 8, y / 8, 3, 32, 8);
        const Rgb stone = mix(rgb(238, 232, 220), rgb(206, 188, 180), cloud);
        return mix(rgb(64, 92, 84), stone, v);
    });
}

ColourImage rivetedMetal() {
    ColourImage img = paintTexture([](float x, float y) {
        const float brushed = fractalNoise(x / 24, y, 2, 41, 0);
        Rgb c = mix(rgb(96, 104, 114), rgb(142, 150, 160), 0.4f + 0.5f * brushed);
        // A bevelled border: the light comes from the top left.
        if (x < 3 || y < 3) c = c * 1.25f;
        if (x > n - 3 || y > n - 3) c = c * 0.62f;
        return c;
    });
    for (float cy : {7.0f, 32.0f, 57.0f}) {
        for (float cx : {7.0f, 32.0f, 57.0f}) {
            if (cx == 32.0f && cy == 32.0f) continue;
            // Later discs cover earlier ones: shadow down and right, then the head, then a glint
            // up and left, matching the light on the border.
            paintDisc(img, cx + 0.8f, cy + 0.8f, 3.4f, rgb(48, 52, 58));
            paintDisc(img, cx, cy, 3.0f, rgb(150, 158, 168));
            paintDisc(img, cx - 0.9f, cy - 0.9f, 1.3f, rgb(226, 230, 236));
        }
    }
    return img;
}

ColourImage tiledFloor() {
    return paintTexture([](float x, float y) {
        const int tx = static_cast<int>(x / 16), ty = static_cast<int>(y / 16);
        const float lx = std::fmod(x, 16.0f), ly = std::fmod(y, 16.0f);
        if (lx < 1 || ly < 1) return rgb(72, 66, 60);
        // Four tiles a side is an even number, so dark and light still alternate where the texture
        // meets itself.
        const bool dark = (tx + ty) % 2 == 1;
        Rgb c = dark ? rgb(150, 64, 42) : rgb(226, 210, 172);
        c = c * (0.9f + 0.14f * fractalNoise(x / 4, y / 4, 3, 51, 16));
        // A glaze highlight across each tile.
        const float glaze = std::exp(-std::pow((lx + ly - 12) / 5, 2.0f));
        // The glaze is a diagonal band, strongest where lx + ly is 12 and down to about 37% of
        // that 5 units to either side.
        c = mix(c, rgb(255, 250, 236), 0.22f * glaze);
        if (lx > 15 || ly > 15) c = c * 0.75f;
        return c;
    });
}

ColourImage diceFace() {
    ColourImage img = paintTexture([](float x, float y) {
        const float edge = std::min(std::min(x, y), std::min(n - x, n - y));
        Rgb c = rgb(240, 236, 222);
        if (edge < 4) c = mix(rgb(176, 168, 150), c, edge / 4);
        return c * (0.96f + 0.06f * fractalNoise(x / 6, y / 6, 2, 61, 0));
    });
    const Point pips[5] = {{16, 16}, {48, 16}, {32, 32}, {16, 48}, {48, 48}};
    for (const Point& p : pips) {
        // The offsets are the reverse of the rivets', so the pip looks sunk: the larger disc shows
        // as a shaded rim at the upper left, and the lighter spot sits at the lower right. Only
        // the centre pip has x = 32, so it alone is red.
        paintDisc(img, p.x - 0.7f, p.y - 0.7f, 6.2f, rgb(176, 170, 156));
        paintDisc(img, p.x, p.y, 5.6f, p.x == 32 ? rgb(180, 26, 30) : rgb(30, 30, 36));
        paintDisc(img, p.x + 1.4f, p.y + 1.4f, 2.0f, p.x == 32 ? rgb(214, 70, 64) : rgb(74, 74, 84));
    }
    return img;
}

}  // namespace

// The order decides each texture's cell on the sheet, which writeCubes lays out three to a row.
std::vector<ColourImage> paintCubeTextures() {
    return {brick(), wood(), marble(), rivetedMetal(), tiledFloor(), diceFace()};
}

ColourImage paintCubesBackdrop() {
    constexpr int width = 512, height = 384;
    ColourImage img(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float t = static_cast<float>(y) / height;
            Rgb c = mix(rgb(10, 12, 40), rgb(36, 16, 60), t);
            // Nebula clouds of two colours.
            const float a = fractalNoise(x / 90.0f, y / 90.0f, 5, 71);
            const float b = fractalNoise(x / 60.0f + 5, y / 60.0f, 5, 72);
            // Noise up to 0.5 adds nothing, and the cloud reaches its cap of 0.8 at about 0.83, so
            // some of the dark sky always shows through.
            c = mix(c, rgb(150, 60, 150), std::clamp((a - 0.5f) * 2.4f, 0.0f, 0.8f));
            c = mix(c, rgb(40, 120, 170), std::clamp((b - 0.55f) * 2.6f, 0.0f, 0.7f));
            img.at(x, y) = Rgba{c, 1};
        }
    }
    Dice dice(73);
    for (int s = 0; s < 420; ++s) {
        const float x = dice.between(0, width), y = dice.between(0, height);
        const float bright = dice.unit();
        const Rgb star = mix(rgb(150, 160, 210), rgb(255, 250, 240), bright);
        if (bright > 0.93f) {
            paintDisc(img, x, y, 1.4f, star);
            paintLine(img, {x - 4, y}, {x + 4, y}, 0.35f, star);
            paintLine(img, {x, y - 4}, {x, y + 4}, 0.35f, star);
        } else {
            // blend ignores positions outside the picture, so a star drawn right at the far edge
            // does no harm.
            img.blend(static_cast<int>(x), static_cast<int>(y), star, 0.5f + 0.5f * bright);
        }
    }
    // A ringless planet low on the left, lit from the right, with a thin atmosphere.
    const float px = 80, py = 330, r = 120;
    // The glow has to be painted before the planet, which then covers all but the outer ring.
    // There it fades from 0.6 at the planet's rim to 0.12 six pixels out.
    paintShape(
        img, px - r - 8, py - r - 8, px + r + 8, py + r + 8,
        [=](float x, float y) { return std::hypot(x - px, y - py) <= r + 6; },
        [=](float x, float y) {
            const float d = std::hypot(x - px, y - py);
            const Rgb glow = rgb(90, 150, 230);
            return d > r ? glow * (0.6f - 0.08f * (d - r)) : glow;
        });
    paintShape(
        img, px - r, py - r, px + r, py + r, [=](float x, float y) { return std::hypot(x - px, y - py) <= r; },
        [=](float x, float y) {
            const float nx = (x - px) / r, ny = (y - py) / r;
            // Height of the sphere towards the viewer; the max keeps rounding at the rim from
            // giving the root a negative number.
            const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            // Since y grows downwards, the minus sign puts the light above as well as to the
            // right. The disc's centre gets 0.4, and the side turned away gets 0 and keeps only
            // the 0.08 below.
            const float light = std::max(0.0f, nx * 0.7f - ny * 0.45f + nz * 0.4f);
            // Noise changes much faster with ny than with nx, which draws it out into bands; the
            // added nx tilts them.
            const float bands = fractalNoise(nx * 2 + 3, ny * 9 + nx, 4, 74);
            const Rgb surface = mix(rgb(60, 90, 150), rgb(170, 200, 220), bands);
            return surface * (0.08f + 0.95f * light);
        });
    return img;
}

}  // namespace artgen
