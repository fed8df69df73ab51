// Rotation matrices, column scaling, vector transforms and matrix products.
#include "graphics/3d/matrix3.h"

#include <cmath>

namespace graphics {

// Builds and applies 3-by-3 matrices under the row-vector convention, where entry m[3 * row +
// column] carries input axis row into output axis column. The rotation is written out as the
// finished product of the three axis rotations; a quarter turn about z alone makes row 0 (0, 1,
// 0), so the x axis lands on y. Sums are formed in double and narrowed to float once at the end.
Matrix3 rotationMatrix(float ax, float ay, float az) {
    const double sx = std::sin(double{ax}), cx = std::cos(double{ax});
    const double sy = std::sin(double{ay}), cy = std::cos(double{ay});
    const double sz = std::sin(double{az}), cz = std::cos(double{az});
    Matrix3 r;
    r.m[0] = static_cast<float>(cy * cz);
    r.m[1] = static_cast<float>(cy * sz);
    r.m[2] = static_cast<float>(-sy);
    r.m[3] = static_cast<float>(sx * sy * cz - cx * sz);
    r.m[4] = static_cast<float>(sx * sy * sz + cx * cz);
    r.m[5] = static_cast<float>(sx * cy);
    r.m[6] = static_cast<float>(cx * sy * cz + sx * sz);
    r.m[7] = static_cast<float>(cx * sy * sz - sx * cz);
    r.m[8] = static_cast<float>(cx * cy);
    return r;
}

void scaleColumns(Matrix3& matrix, const Vector3& s) {
    const float scale[3] = {s.x, s.y, s.z};
    // i % 3 is the column: s.x scales m[0], m[3] and m[6], the entries that make up the output x.
    for (int i = 0; i < 9; ++i) matrix.m[i] = static_cast<float>(double{matrix.m[i]} * scale[i % 3]);
}

Vector3 transform(const Vector3& v, const Matrix3& matrix) {
    const float* m = matrix.m;
    const double x = v.x, y = v.y, z = v.z;
    return {static_cast<float>(x * m[0] + (y * m[3] + z * m[6])), static_cast<float>(x * m[1] + (y * m[4] + z * m[7])),
            static_cast<float>(x * m[2] + (y * m[5] + z * m[8]))};
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
    // A separate result keeps a and b intact while they are still being read, so the caller may
    // assign the product back to either.
    Matrix3 product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += double{a.m[3 * row + k]} * b.m[3 * k + column];
            product.m[3 * row + column] = static_cast<float>(sum);
        }
    }
    return product;
}

}  // namespace graphics
