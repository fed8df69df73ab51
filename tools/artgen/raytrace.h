// A tiny ray tracer of solid primitives, used to render the helicopter and the gun
// as shaded 3D models rather than flat drawings.
#pragma once

#include <functional>
#include <vector>

#include "tools/artgen/colour_image.h"

namespace artgen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 normalise(Vec3 v);

// What a surface looks like at a model-space point.
struct Material {
    Rgb colour;
    float shine = 0.3f;      // strength of the highlight
    float hardness = 16.0f;  // narrowness of the highlight
    // Optional pattern: the colour at a model-space point (camouflage, stripes).
    std::function<Rgb(Vec3)> pattern;
    // Shown on every other output pixel only, like a spinning blade's blur.
    bool sparse = false;
};

enum class Shape { Ellipsoid, Capsule, Box };

struct Primitive {
    Shape shape = Shape::Ellipsoid;
    Vec3 a;            // centre (ellipsoid, box) or first end (capsule)
    Vec3 b;            // radii (ellipsoid), half sizes (box) or second end (capsule)
    float radius = 0;  // capsule radius
    float yaw = 0;     // box rotation about the model's y axis, radians
    float roll = 0;    // box rotation about the model's z axis, radians
    Material material;
};

// An orthographic view: the model is turned by yaw about y, then tilted by pitch
// about x; scale is pixels per model unit and (originX, originY) the pixel where
// the model's origin lands.
struct View {
    float yaw = 0, pitch = 0;
    float scale = 1;
    float originX = 0, originY = 0;
    Vec3 light = {-0.5f, 0.7f, 0.6f};  // towards the light, in view space
    float ambient = 0.38f;
};

// The model-space ray through the picture point (x, y), in pixels.
void viewRay(const View& view, float x, float y, Vec3& origin, Vec3& direction);

// Renders the primitives into a new picture of width by height pixels, factor
// samples per pixel along each axis, with coverage in alpha.
ColourImage renderModel(const std::vector<Primitive>& model, const View& view, int width, int height, int factor);

}  // namespace artgen
