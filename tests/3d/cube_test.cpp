// The textured cube: which faces it fills, the rectangle it covers, and the
// node that moves it across a stage.
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/3d/camera.h"
#include "graphics/3d/cube_model.h"
#include "graphics/3d/cube_node.h"
#include "graphics/3d/solid.h"
#include "graphics/canvas/canvas8.h"
#include "scene/scene_fixtures.h"

namespace graphics {
namespace {

// Checks a textured cube first as a bare solid and then as a node on a stage. A bare solid has its
// vertices transformed, then projected through the camera, then drawn, in that order; a node does
// this itself when made and on each tick. Each face has its own non-zero texture value, so a drawn
// pixel tells which face it came from and 0 means untouched. The tests own the solids and nodes
// they make, and delete the node while its solid, camera and stage are still alive.
Camera demoCamera() {
    Camera camera;
    camera.fieldOfView = 1.5708f;
    camera.width = 512;
    camera.height = 384;
    camera.aspect = 0.75f;
    camera.computeView();
    return camera;
}

// Six 4 by 4 textures, face i's all of value 10 + i.
struct FaceTextures {
    // The pointers lead into infos and the infos into texels of this same object, so a copied
    // FaceTextures would still point into the one it was copied from.
    std::vector<uint8_t> texels[cubeFaceCount];
    RasterInfo infos[cubeFaceCount];
    const RasterInfo* pointers[cubeFaceCount];
    FaceTextures() {
        for (int i = 0; i < cubeFaceCount; ++i) {
            // 16 texels are four rows of four one-byte pixels.
            texels[i].assign(16, static_cast<uint8_t>(10 + i));
            infos[i] = RasterInfo(texels[i].data(), PixelFormat::Indexed8, 0, 4, 4);
            pointers[i] = &infos[i];
        }
    }
};

// Steps from row to row by the pitch but counts only the first width bytes, so padding at a row's
// end is left out.
std::map<int, int> valueCounts(const RasterInfo& raster) {
    std::map<int, int> counts;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) ++counts[raster.pixels[y * raster.pitch + x]];
    }
    return counts;
}

TEST(Cube, FacingTheCameraOnlyTheNearFaceIsFilled) {
    const Camera camera = demoCamera();
    const FaceTextures textures;
    std::unique_ptr<Solid> cube(makeCube(textures.pointers, Vector3{0, 0, -3000}));
    ASSERT_NE(cube, nullptr);
    cube->transformVertices();
    ASSERT_TRUE(cube->projectVertices(camera));
    // Three corners are enough to give a flat face's winding. The camera looks along -z, so of a
    // cube straight ahead only one side can face it.
    for (int i = 0; i < cubeFaceCount; ++i) {
        const Polygon& face = cube->faces[i];
        const bool facing =
            facesViewer(face.vertices[face.corners[0]], face.vertices[face.corners[1]], face.vertices[face.corners[2]]);
        EXPECT_EQ(facing, i == 2) << "face " << i;
    }
    scenetest::OwnedRaster target(512, 384);
    Canvas8 canvas(target.image);
    cube->draw(&canvas);
    const std::map<int, int> counts = valueCounts(target.image);
    // The two values are 0 for background and 12 for face 2, since face i's texels hold 10 + i.
    ASSERT_EQ(counts.size(), 2u) << "only the background and face 2's texture";
    EXPECT_GT(counts.at(12), 150);
    EXPECT_EQ(target.at(256, 192), 12);
    // Everything drawn lies inside the rectangle the cube reports.
    const Rect bounds = cube->screenBounds();
    for (int y = 0; y < 384; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (target.at(x, y) == 0) continue;
            // Right and bottom are exclusive: a pixel in column bounds.right would already be
            // outside.
            ASSERT_TRUE(x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) << x << ", " << y;
        }
    }
}

TEST(Cube, ScreenBoundsTruncateTopLeftAndReachBeyondTheRoundedBottomRight) {
    struct Case {
        std::vector<ScreenPoint> points;
        Rect bounds;
    };
    // Points are in 1/256 pixel. 2687 is 10.496 pixels and rounds to 10, so right is 11; 2688 is
    // 10.5 and rounds to 11, so right is 12, while left stays 10. Left and top go down, not
    // towards zero: -300 is -1.17 and gives -2, and -1 gives -1.
    const Case cases[] = {
        {{{2560, 2560}}, {10, 10, 11, 11}},
        {{{2687, 2687}}, {10, 10, 11, 11}},
        {{{2688, 2688}}, {10, 10, 12, 12}},
        {{{-300, 2560}, {5000, -1}}, {-2, -1, 21, 11}},
    };
    for (const Case& c : cases) {
        // The solid only borrows this copy, which is declared first and so outlives it.
        std::vector<ScreenPoint> points = c.points;
        Solid solid;
        solid.vertexCount = static_cast<int16_t>(points.size());
        solid.screenPoints = points.data();
        EXPECT_EQ(solid.screenBounds(), c.bounds) << points[0].x << ", " << points[0].y;
        solid.screenPoints = nullptr;  // the test's own points
    }
}

// The node tests below check with EXPECT, which carries on after a failure, so each reaches its
// closing delete.
class CubeNodeTest : public ::testing::Test {
protected:
    Camera camera = demoCamera();
    FaceTextures textures;
    scenetest::MemoryStage stage{512, 384, DirtyMode::MergeUnion};
};

TEST_F(CubeNodeTest, PlacedAtItsCentreAndDepth) {
    std::unique_ptr<Solid> solid(makeCube(textures.pointers, Vector3{0, 0, -3000}));
    auto* node = new CubeNode(&stage, solid.get(), &camera);
    // The cube's centre is straight ahead and lands at (256.5, 191.5) pixels: 256.5 * 256 = 65664
    // and 191.5 * 256 = 49024.
    EXPECT_EQ(node->x, 65664);
    EXPECT_EQ(node->y, 49024);
    // 1.5708 as a float is a hair below 1.5708, so depths come out a hair short.
    EXPECT_NEAR(node->depth, 3000 * 256, 1);
    EXPECT_FALSE(node->offScreen);
    EXPECT_EQ(node->bounds, solid->screenBounds());
    const std::vector<Rect> whole{Rect{0, 0, 512, 384}};
    EXPECT_EQ(stage.dirtyAreas(), whole) << "the first frame draws everything";
    stage.redraw();
    EXPECT_EQ(stage.surface.at(256, 192), 12);
    delete node;
}

TEST_F(CubeNodeTest, TicksMoveAndSpinBySecondsOfElapsedTime) {
    std::unique_ptr<Solid> solid(makeCube(textures.pointers, Vector3{0, 0, -3000}));
    auto* node = new CubeNode(&stage, solid.get(), &camera);
    node->velocity = Vector3{0, 0, 150};
    node->spin = Vector3{1, 0, -0.5f};
    // A new node leaves the whole stage dirty, so the first frame is drawn here; otherwise the
    // check for dirty areas below could pass without the tick marking anything.
    stage.redraw();
    // A second has 256 ticks, so this is half of one: z goes from -3000 by 150 / 2 to -2925, and
    // the angles by 1 / 2 and -0.5 / 2.
    node->tick(128);
    EXPECT_FLOAT_EQ(solid->position.z, -2925);
    EXPECT_FLOAT_EQ(solid->angleX, 0.5f);
    EXPECT_FLOAT_EQ(solid->angleZ, -0.25f);
    EXPECT_NEAR(node->depth, 2925 * 256, 1);
    EXPECT_EQ(node->bounds, solid->screenBounds());
    EXPECT_FALSE(stage.dirtyAreas().empty()) << "the turned cube is redrawn";
    delete node;
}

TEST_F(CubeNodeTest, ACornerBehindTheCameraHidesTheWholeCube) {
    std::unique_ptr<Solid> solid(makeCube(textures.pointers, Vector3{0, 0, -40}));
    auto* node = new CubeNode(&stage, solid.get(), &camera);
    EXPECT_TRUE(node->offScreen);
    EXPECT_EQ(node->bounds, Rect{});
    EXPECT_NEAR(node->depth, 40 * 256, 1) << "the centre is still in front";
    const Fixed lastDepth = node->depth;
    stage.redraw();
    EXPECT_EQ(valueCounts(stage.surface.image).size(), 1u) << "nothing drawn";
    // Once the centre has passed the camera the node stays where it was.
    node->velocity = Vector3{0, 0, 256};
    // One full second would carry the centre from z = -40 to 216, behind the camera at 0, where it
    // has no projection to take a new depth from.
    node->tick(256);
    EXPECT_EQ(node->depth, lastDepth);
    delete node;
}

}  // namespace
}  // namespace graphics
