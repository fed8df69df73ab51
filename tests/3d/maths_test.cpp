// Rotation matrices, transforms, products, the camera's projection and the
// winding test of projected triangles.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "graphics/3d/camera.h"
#include "graphics/3d/matrix3.h"

namespace graphics {
namespace {

// The demo's camera: at the origin, unrotated, over a 512 by 384 canvas.
Camera demoCamera() {
    Camera camera;
    camera.fieldOfView = 1.5708f;
    camera.width = 512;
    camera.height = 384;
    camera.aspect = 0.75f;
    // The view is worked out from the fields above, so this comes after they are set.
    camera.computeView();
    return camera;
}

// Exact comparison holds here because the sine of 0 is exactly 0 and the cosine exactly 1; a zero
// with a minus sign still compares equal.
TEST(Matrix3, RotationOfNothingIsTheIdentity) {
    const Matrix3 m = rotationMatrix(0, 0, 0);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m.m[i], identity[i]) << "m" << i;
}

TEST(Matrix3, RotationsTurnTheAxesTheRightWay) {
    struct Case {
        const char* name;
        float ax, ay, az;
        Vector3 in, out;
    };
    // As a float this is not exactly half of pi, so its cosine is tiny rather than 0 and the
    // results are compared with a tolerance.
    const float quarter = static_cast<float>(std::numbers::pi / 2);
    const Case cases[] = {
        {"x by a quarter turn: y goes to z", quarter, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {"y by a quarter turn: z goes to x", 0, quarter, 0, {0, 0, 1}, {1, 0, 0}},
        {"z by a quarter turn: x goes to y", 0, 0, quarter, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 v = transform(c.in, rotationMatrix(c.ax, c.ay, c.az));
        EXPECT_NEAR(v.x, c.out.x, 1e-6) << c.name;
        EXPECT_NEAR(v.y, c.out.y, 1e-6) << c.name;
        EXPECT_NEAR(v.z, c.out.z, 1e-6) << c.name;
    }
}

TEST(Matrix3, ProductAppliesTheFirstThenTheSecond) {
    const Matrix3 a = rotationMatrix(0.3f, -1.1f, 2.0f);
    Matrix3 b = rotationMatrix(-0.7f, 0.4f, 0.9f);
    // Uneven scales, one of them negative, make b more than a rotation, so the product is also
    // checked for matrices that stretch and mirror.
    scaleColumns(b, Vector3{2, 0.5f, -3});
    const Vector3 v{10, -20, 30};
    const Vector3 twice = transform(transform(v, a), b);
    const Vector3 once = transform(v, multiply(a, b));
    EXPECT_NEAR(once.x, twice.x, 1e-4);
    EXPECT_NEAR(once.y, twice.y, 1e-4);
    EXPECT_NEAR(once.z, twice.z, 1e-4);
}

TEST(Matrix3, ScaledColumnsScaleEachOutputComponent) {
    Matrix3 m = rotationMatrix(0.5f, 0.25f, -1);
    // Taken before scaleColumns, which changes m in place.
    const Vector3 before = transform(Vector3{3, 4, 5}, m);
    scaleColumns(m, Vector3{2, -1, 0.5f});
    const Vector3 after = transform(Vector3{3, 4, 5}, m);
    EXPECT_NEAR(after.x, 2 * before.x, 1e-5);
    EXPECT_NEAR(after.y, -before.y, 1e-5);
    EXPECT_NEAR(after.z, 0.5 * before.z, 1e-5);
}

TEST(Camera, ProjectsToTheCanvasInFixed) {
    const Camera camera = demoCamera();
    struct Case {
        Vector3 world;
        Fixed x, y;
    };
    // At this field of view a slope of 1 spans 384 pixels. For the second point 50 / 100 * 384 =
    // 192, so x is 256.5 + 192 = 448.5 pixels, or 114816, and y is 191.5 - 192 = -0.5, or -128; y
    // grows upwards in the world but downwards on the canvas.
    const Case cases[] = {
        {{0, 0, -100}, 65664, 49024},    // (256.5, 191.5) pixels
        {{50, 50, -100}, 114816, -128},  // half a pixel above the canvas
    };
    for (const Case& c : cases) {
        ScreenPoint p;
        ASSERT_TRUE(camera.project(camera.toCamera(c.world), p));
        EXPECT_EQ(p.x, c.x) << c.world.x << ", " << c.world.y << ", " << c.world.z;
        EXPECT_EQ(p.y, c.y) << c.world.x << ", " << c.world.y << ", " << c.world.z;
    }
}

TEST(Camera, PointsLevelWithOrBehindAreNotProjected) {
    const Camera camera = demoCamera();
    // Only a z below zero is in front. NAN fails every ordered comparison, so project has to ask
    // whether z is below 0; refusing z >= 0 would let NAN through.
    for (float z : {0.0f, -0.0f, 1.0f, 500.0f, NAN}) {
        ScreenPoint p{123, 456};
        EXPECT_FALSE(camera.project(Vector3{1, 2, z}, p)) << z;
        EXPECT_EQ(p, (ScreenPoint{123, 456})) << "left unchanged";
    }
}

TEST(Camera, PointsBesideTheCameraStopAtTheEndsOfFixed) {
    const Camera camera = demoCamera();
    ScreenPoint p;
    // 1e6 / 1e-6 is a slope of 1e12, far beyond 32 bits even before scaling, and converting such a
    // float to an integer is undefined unless it is limited first. The negative y also ends at the
    // maximum, as down on the canvas is positive.
    ASSERT_TRUE(camera.project(Vector3{1e6f, -1e6f, -1e-6f}, p));
    EXPECT_EQ(p.x, INT32_MAX);
    EXPECT_EQ(p.y, INT32_MAX);
}

TEST(Camera, ViewUndoesTheCameraOwnMoveAndTurn) {
    Camera camera = demoCamera();
    camera.position = Vector3{10, 20, 30};
    camera.angleY = static_cast<float>(std::numbers::pi / 2);
    camera.aspect = 1;
    // demoCamera already computed a view from the old position and angle, so it has to be computed
    // again. The point below is 100 units straight ahead of the moved camera and so must come out
    // at (0, 0, -100).
    camera.computeView();
    // Turned a quarter about y, the camera looks along world -x.
    const Vector3 c = camera.toCamera(Vector3{10 - 100, 20, 30});
    EXPECT_NEAR(c.x, 0, 1e-4);
    EXPECT_NEAR(c.y, 0, 1e-4);
    EXPECT_NEAR(c.z, -100, 1e-4);
}

TEST(FacesViewer, AnticlockwiseOnTheCanvasFacesTheViewer) {
    // Goes down the left side and then right along the bottom, which is anticlockwise with y
    // pointing down. The cross product of a to b and a to c is 0 * 2560 - 2560 * 2560, so negative
    // means facing; collinear points give 0 and do not face.
    const ScreenPoint a{0, 0}, b{0, 2560}, c{2560, 2560};
    EXPECT_TRUE(facesViewer(a, b, c));
    EXPECT_FALSE(facesViewer(c, b, a));
    EXPECT_FALSE(facesViewer(a, b, ScreenPoint{0, 5120})) << "collinear";
    // Far outside the canvas the products exceed 64 bits; the sign stays right.
    const Fixed far = 2'000'000'000;
    // The differences alone reach 4,000,000,000, too large for a 32-bit Fixed, and their product
    // of 1.6e19 passes the signed 64-bit maximum of about 9.2e18.
    EXPECT_TRUE(facesViewer(ScreenPoint{-far, -far}, ScreenPoint{-far, far}, ScreenPoint{far, far}));
    EXPECT_FALSE(facesViewer(ScreenPoint{far, far}, ScreenPoint{-far, far}, ScreenPoint{-far, -far}));
}

}  // namespace
}  // namespace graphics
