// The player's twin-barrelled gun turret seen from behind, in nine aims. Each
// muzzle lies where the game starts its bullets for that aim.
#include <cmath>

#include "tools/artgen/game_art.h"
#include "tools/artgen/noise.h"
#include "tools/artgen/raytrace.h"
#include "tools/artgen/sprite_finish.h"

namespace artgen {
namespace {

constexpr int width = 176, height = 172;
// The gun stands with its bottom centre on (320, 476); bullets leave from these
// points for aims 0 to 8, relative to it (x right, y up).
constexpr float muzzleX[9] = {-60, -48, -36, -24, 0, 24, 36, 48, 60};
constexpr float muzzleY[9] = {134, 146, 152, 158, 158, 164, 152, 146, 134};
constexpr Vec3 turretLight = {-0.4f, 0.8f, 0.45f};

Rgb armour(Vec3 p) {
    const float n = fractalNoise(p.x * 0.05f + 3, p.y * 0.05f + p.z * 0.03f, 3, 71);
    Rgb c = mix(rgb(84, 96, 104), rgb(112, 124, 128), n);
    // Welded seams between the armour plates, and a ring of bolts.
    const float seam = std::fabs(std::fmod(std::fabs(p.x) + 14.0f, 28.0f) - 14.0f);
    if (seam < 1.2f && p.y > 12) c = c * 0.62f;
    if (std::fabs(p.y - 14.0f) < 1.0f) c = c * 0.7f;
    if (std::fabs(p.y - 18.0f) < 1.6f && std::fabs(std::fmod(std::fabs(p.x) + 5.0f, 10.0f) - 5.0f) < 1.6f) {
        c = c * 1.35f;
    }
    return c;
}

std::vector<Primitive> turret(int aim) {
    const Material plate{rgb(96, 108, 116), 0.45f, 14, armour};
    const Material steel{rgb(58, 62, 68), 0.9f, 30, {}};
    const Material dark{rgb(30, 32, 36), 0.3f, 8, {}};
    std::vector<Primitive> m;
    // Model units are pixels; y up from the bottom centre, z towards the viewer.
    m.push_back({Shape::Ellipsoid, {0, 6, 0}, {84, 40, 60}, 0, 0, 0, plate});    // base ring
    m.push_back({Shape::Ellipsoid, {0, 34, -6}, {56, 38, 48}, 0, 0, 0, plate});  // dome
    m.push_back({Shape::Box, {0, 5, 24}, {80, 5, 22}, 0, 0, 0, dark});           // skirt
    for (float side : {-1.0f, 1.0f}) {
        m.push_back({Shape::Capsule, {side * 44, 30, 10}, {side * 44, 30, -30}, 9, 0, 0, steel});  // recoil buffers
    }
    m.push_back({Shape::Ellipsoid, {0, 58, 4}, {22, 12, 20}, 0, 0, 0, steel});    // mantlet
    m.push_back({Shape::Ellipsoid, {-30, 52, 16}, {12, 6, 12}, 0, 0, 0, plate});  // hatch
    // The barrels run from the mantlet to the muzzle, narrowing with distance.
    const float tx = muzzleX[aim], ty = muzzleY[aim];
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 start{side * 9.0f, 60, 6};
        const Vec3 end{tx + side * 4.0f, ty, -140};
        constexpr int pieces = 5;
        for (int i = 0; i < pieces; ++i) {
            const float t0 = static_cast<float>(i) / pieces, t1 = static_cast<float>(i + 1) / pieces;
            const Vec3 a = start + (end - start) * t0, b = start + (end - start) * t1;
            m.push_back({Shape::Capsule, a, b, 7.5f - 4.5f * t1, 0, 0, steel});
        }
        m.push_back({Shape::Capsule, end + (start - end) * 0.04f, end, 4.2f, 0, 0, dark});  // flash hider
    }
    return m;
}

}  // namespace

std::vector<ColourFrame> paintGun() {
    std::vector<ColourFrame> frames;
    for (int aim = 0; aim < 9; ++aim) {
        View view;
        view.scale = 1;
        view.originX = width / 2.0f;
        view.originY = height - 1.0f;
        view.light = turretLight;
        ColourImage img = renderModel(turret(aim), view, width, height, 2);
        addOutline(img, rgb(20, 22, 26));
        frames.push_back(ColourFrame{std::move(img), width / 2, height - 1});
    }
    return frames;
}

// A small copy of the turret stands for each life left.
ColourFrame paintLifeIcon() {
    View view;
    view.scale = 0.19f;
    view.originX = 16;
    view.originY = 30;
    view.light = turretLight;
    ColourImage img = renderModel(turret(4), view, 32, 31, 4);
    addOutline(img, rgb(20, 22, 26));
    return ColourFrame{std::move(img), 16, 30};
}

}  // namespace artgen
