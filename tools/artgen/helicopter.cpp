// The enemy gunship: a shaded model seen from the front and a little above, its
// rotor a flickering blur when far and turning blades when near.
#include <cmath>

#include "tools/artgen/game_art.h"
#include "tools/artgen/noise.h"
#include "tools/artgen/raytrace.h"
#include "tools/artgen/sprite_finish.h"

namespace artgen {
namespace {

constexpr int width = 112, height = 64;
constexpr float rotorY = 2.3f, rotorRadius = 6.4f;
constexpr float pi = 3.14159265f;

Rgb camouflage(Vec3 p) {
    const float n = fractalNoise(p.x * 0.45f + 10, p.z * 0.45f + p.y * 0.3f, 3, 55);
    const Rgb olive = rgb(92, 104, 58), dark = rgb(52, 60, 38), sand = rgb(140, 128, 84);
    Rgb c = n < 0.42f ? dark : n > 0.62f ? sand : olive;
    // A red band round the tail boom marks the enemy.
    if (p.z < -5.6f && p.z > -6.4f) c = rgb(176, 40, 32);
    return c;
}

Primitive ellipsoid(Vec3 centre, Vec3 radii, Material m) {
    return Primitive{Shape::Ellipsoid, centre, radii, 0, 0, 0, std::move(m)};
}
Primitive capsule(Vec3 a, Vec3 b, float r, Material m) {
    return Primitive{Shape::Capsule, a, b, r, 0, 0, std::move(m)};
}
Primitive box(Vec3 centre, Vec3 half, Material m, float yaw = 0, float roll = 0) {
    return Primitive{Shape::Box, centre, half, 0, yaw, roll, std::move(m)};
}

// Far away the gunship is drawn at a quarter of its size or less, where a
// camouflage pattern would only shimmer: the far model is plain olive.
std::vector<Primitive> gunship(bool detailed) {
    const Material hull{rgb(92, 104, 58), 0.25f, 12, detailed ? camouflage : std::function<Rgb(Vec3)>{}};
    const Material metal{rgb(70, 74, 78), 0.5f, 20, {}};
    const Material dark{rgb(40, 42, 44), 0.3f, 10, {}};
    const Material glass{rgb(60, 110, 130), 1.2f, 40, {}};
    const Material blurred{rgb(160, 164, 160), 0.1f, 4, {}, true};
    std::vector<Primitive> m;
    m.push_back(ellipsoid({0, 0, 0.4f}, {1.15f, 1.25f, 3.3f}, hull));          // fuselage
    m.push_back(ellipsoid({0, 0.55f, 2.1f}, {0.82f, 0.85f, 1.45f}, glass));    // canopy
    m.push_back(ellipsoid({0, -0.25f, 3.1f}, {0.62f, 0.6f, 0.9f}, hull));      // nose
    m.push_back(ellipsoid({0, -0.85f, 3.45f}, {0.32f, 0.32f, 0.32f}, dark));   // chin turret
    m.push_back(capsule({0, -1.05f, 3.5f}, {0, -1.1f, 4.6f}, 0.09f, metal));   // chin gun
    m.push_back(ellipsoid({0, 1.25f, -0.1f}, {0.72f, 0.48f, 1.7f}, hull));     // engine
    m.push_back(ellipsoid({0.55f, 1.2f, 0.9f}, {0.25f, 0.25f, 0.25f}, dark));  // intakes
    m.push_back(ellipsoid({-0.55f, 1.2f, 0.9f}, {0.25f, 0.25f, 0.25f}, dark));
    m.push_back(capsule({0, 1.5f, 0}, {0, rotorY, 0}, 0.16f, metal));              // mast
    m.push_back(ellipsoid({0, rotorY, 0}, {0.42f, 0.16f, 0.42f}, metal));          // hub
    m.push_back(capsule({0, 0.35f, -2.4f}, {0, 0.75f, -7.6f}, 0.36f, hull));       // tail boom
    m.push_back(box({0, 1.35f, -7.75f}, {0.07f, 0.75f, 0.42f}, hull, 0, 0));       // fin
    m.push_back(box({0, 0.75f, -7.0f}, {1.3f, 0.06f, 0.32f}, hull));               // tail plane
    m.push_back(ellipsoid({0.32f, 1.7f, -7.9f}, {0.04f, 0.62f, 0.62f}, blurred));  // tail rotor
    m.push_back(box({0, -0.25f, 0.4f}, {2.25f, 0.09f, 0.5f}, hull));               // stub wings
    for (float side : {-1.0f, 1.0f}) {
        m.push_back(capsule({side * 1.95f, -0.55f, 1.4f}, {side * 1.95f, -0.55f, -0.5f}, 0.3f, dark));   // pods
        m.push_back(capsule({side * 1.05f, -1.85f, 2.2f}, {side * 1.05f, -1.85f, -1.9f}, 0.1f, metal));  // skids
        m.push_back(capsule({side * 0.65f, -0.95f, 1.1f}, {side * 1.05f, -1.85f, 1.2f}, 0.08f, metal));
        m.push_back(capsule({side * 0.65f, -0.95f, -1.0f}, {side * 1.05f, -1.85f, -1.1f}, 0.08f, metal));
    }
    return m;
}

View gunshipView() {
    View v;
    v.yaw = -0.42f;
    v.pitch = 0.2f;
    v.scale = 7.8f;
    v.originX = width / 2.0f;
    v.originY = height / 2.0f + 4;
    return v;
}

// Where the picture point (x, y) meets the rotor's plane, as an angle and a
// distance from the hub; false outside the disc.
bool onRotorDisc(const View& view, float x, float y, float& angle, float& radius) {
    Vec3 o, d;
    viewRay(view, x, y, o, d);
    if (std::fabs(d.y) < 1e-6f) return false;
    const float t = (rotorY + 0.05f - o.y) / d.y;
    const Vec3 p = o + d * t;
    radius = std::sqrt(p.x * p.x + p.z * p.z);
    angle = std::atan2(p.z, p.x);
    return radius <= rotorRadius && radius > 0.45f;
}

// Laid over the body wherever the rotor passes in front of it or beside it.
void paintRotor(ColourImage& img, const View& view, int frame) {
    const Rgb blade = rgb(44, 46, 48), blur = rgb(168, 172, 170);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float angle = 0, radius = 0;
            if (!onRotorDisc(view, x + 0.5f, y + 0.5f, angle, radius)) continue;
            // Seen from above, the disc lies in front of everything below it.
            if (frame < 2) {
                // Far: a blurred disc as thin alternating streaks.
                const int sector = static_cast<int>(std::floor((angle + pi) / (2 * pi) * 18));
                if ((sector + frame) % 3 == 0 && (x + 2 * y) % 3 == 0) img.at(x, y) = Rgba{blur, 1};
                if (radius > rotorRadius - 0.4f && (x + y + frame) % 2 == 0) img.at(x, y) = Rgba{blur, 1};
            } else {
                // Near: four blades at the frame's turn, with a faint ghost behind each.
                const float turn = (frame == 2 ? 0.0f : pi / 4) + 0.2f;
                const float local = std::fmod(angle - turn + 4 * pi, pi / 2);
                const float across = std::min(local, pi / 2 - local) * radius;
                if (across < 0.22f) {
                    img.at(x, y) = Rgba{blade * (0.8f + 0.4f * radius / rotorRadius), 1};
                } else if (local < 0.3f && (x + 2 * y) % 3 == 0 && radius > 2.5f) {
                    img.at(x, y) = Rgba{blur, 1};
                }
            }
        }
    }
}

}  // namespace

std::vector<ColourFrame> paintHelicopter() {
    const View view = gunshipView();
    const ColourImage far = renderModel(gunship(false), view, width, height, 3);
    const ColourImage near = renderModel(gunship(true), view, width, height, 3);
    std::vector<ColourFrame> frames;
    for (int frame = 0; frame < 4; ++frame) {
        // The rotor goes on after the rim: a blur has no outline.
        ColourImage img = frame < 2 ? far : near;
        addOutline(img, rgb(26, 30, 24));
        paintRotor(img, view, frame);
        frames.push_back(ColourFrame{std::move(img), width / 2, height / 2});
    }
    return frames;
}

}  // namespace artgen
