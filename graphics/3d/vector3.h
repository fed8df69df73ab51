// Points and directions in the 3D world, in world units.
#pragma once

namespace graphics {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace graphics
