// Teaches: texture-mapped polygons and the textured cube. A polygon's corners
// are canvas points in Fixed, listed anticlockwise on the canvas, each with a
// (u, v) into an 8-bit texture (256 is the texture's whole width or height). A
// cube is a solid of six such faces; a cube node moves and spins it on a stage.
//
//   textured_cube [--frames n]      (Escape or closing the window quits)
#include <cstdio>

#include "examples/support/example_window.h"

using namespace graphics;

constexpr int16_t canvasWidth = 320;
constexpr int16_t canvasHeight = 240;

int main(int argc, char** argv) {
    ColourTriple colours[256] = {};
    for (int i = 10; i < 246; ++i) colours[i] = ColourTriple{uint8_t(i % 6 * 50), uint8_t(i / 6 % 6 * 50), uint8_t(i)};

    examples::ExampleWindow window;
    if (!window.open("textured cube", canvasWidth, canvasHeight, colours, DirtyMode::MergeUnion)) return 1;

    // Six 32 x 32 checked textures, one colour pair each.
    uint8_t texturePixels[cubeFaceCount][32 * 32];
    RasterInfo textures[cubeFaceCount];
    const RasterInfo* faceTextures[cubeFaceCount];
    for (int f = 0; f < cubeFaceCount; ++f) {
        for (int i = 0; i < 32 * 32; ++i)
            texturePixels[f][i] = uint8_t((i / 8 + i / 256) % 2 ? 40 + f * 31 : 230 - f * 7);
        textures[f] = RasterInfo(texturePixels[f], PixelFormat::Indexed8, 0, 32, 32);
        faceTextures[f] = &textures[f];
    }

    // The background: one textured quadrilateral drawn into a picture of our
    // own, which then stands behind everything as the farthest node.
    RasterImage background(nullptr, PixelFormat::Indexed8, 0, canvasWidth, canvasHeight);
    Canvas* backgroundCanvas = createCanvas(background);
    if (background.pixels == nullptr || backgroundCanvas == nullptr) return 1;
    backgroundCanvas->setColorIndex(12);
    backgroundCanvas->fillRect(Rect{0, 0, canvasWidth, canvasHeight});
    // Top, then down the left side: anticlockwise on the canvas. The other
    // order draws nothing, which is how back faces disappear.
    const ScreenPoint corners[4] = {{toFixed(160), toFixed(10)},
                                    {toFixed(10), toFixed(230)},
                                    {toFixed(310), toFixed(230)},
                                    {toFixed(240), toFixed(40)}};
    const TexCoord uv[4] = {{0, 0}, {0, 256}, {256, 256}, {256, 0}};  // the texture's corners
    Polygon floor;
    floor.texture = &textures[2];
    floor.cornerCount = 4;
    floor.vertices = corners;
    floor.corners[1] = 1, floor.corners[2] = 2, floor.corners[3] = 3;
    floor.texCoords = uv;
    backgroundCanvas->fillTexturedPolygon(floor);
    delete backgroundCanvas;
    new ImageNode(window.stage, NodePosition{0, 0, toFixed(32767)}, &background);

    // The camera looks along minus z from the origin; the cube (100 units a
    // side) sits 400 units in front of it and spins on two axes.
    Camera camera;
    camera.width = canvasWidth;
    camera.height = canvasHeight;
    camera.aspect = 0.75f;
    camera.computeView();
    Solid* solid = makeCube(faceTextures, Vector3{0, 0, -400});
    if (solid == nullptr) return 1;
    auto* cube = new CubeNode(window.stage, solid, &camera);
    cube->spin = Vector3{0.9f, 1.3f, 0};

    const int result = window.run(examples::framesArgument(argc, argv));
    std::printf("cube angles after the run: %.2f %.2f, drawn in a %d x %d area\n", solid->angleX, solid->angleY,
                cube->bounds.width(), cube->bounds.height());
    window.save("textured_cube.png");
    delete window.stage;  // the node goes with its stage, before the solid it draws
    window.stage = nullptr;
    delete solid;
    RasterInfo::freePixels(background.pixels);
    return result;
}
