// 3-by-3 matrices that rotate and scale vectors. A vector is a row multiplied
// from the left, so the rows of a matrix are the images of the three axes.
// Products are taken in double precision and stored as floats.
#pragma once

#include "graphics/3d/vector3.h"

namespace graphics {

struct Matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row by row: m[3 * row + column]
    friend constexpr bool operator==(const Matrix3&, const Matrix3&) = default;
};

// The rotation by ax about x, then ay about y, then az about z (radians).
Matrix3 rotationMatrix(float ax, float ay, float az);
// Scales the x, y and z of every vector the matrix transforms by s.x, s.y and s.z.
void scaleColumns(Matrix3& matrix, const Vector3& s);
// v times the matrix.
Vector3 transform(const Vector3& v, const Matrix3& matrix);
// a times b: applying the product equals applying a, then b.
Matrix3 multiply(const Matrix3& a, const Matrix3& b);

}  // namespace graphics
