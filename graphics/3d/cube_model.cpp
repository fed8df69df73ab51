// The cube's corner, face and texture-coordinate tables, and new cubes made from them.
#include "graphics/3d/cube_model.h"

#include <memory>
#include <new>

namespace graphics {

// Supplies the constant shape of a cube and builds solids from it. The corner, face and
// texture-coordinate tables are shared by every cube and never copied: a new solid points at the
// first and last and copies the corner indices into its own faces. Each cube owns only what
// changes as it moves, so many cubes can differ in position and textures.
const Vector3 cubeVertices[cubeVertexCount] = {
    {-50, -50, 50}, {50, -50, 50}, {50, -50, -50}, {-50, -50, -50},
    {-50, 50, 50},  {50, 50, 50},  {50, 50, -50},  {-50, 50, -50},
};

const uint8_t cubeFaceCorners[cubeFaceCount][4] = {
    {0, 3, 2, 1}, {0, 4, 7, 3}, {0, 1, 5, 4}, {1, 2, 6, 5}, {3, 7, 6, 2}, {4, 5, 6, 7},
};

const TexCoord cubeTexCoords[4] = {{0, 0}, {0, 255}, {255, 255}, {255, 0}};

Solid* makeCube(const RasterInfo* const textures[cubeFaceCount], const Vector3& position) {
    std::unique_ptr<Solid> solid(new (std::nothrow) Solid);
    if (!solid) return nullptr;
    solid->worldVertices = new (std::nothrow) Vector3[cubeVertexCount];
    solid->screenPoints = new (std::nothrow) ScreenPoint[cubeVertexCount];
    solid->faces = new (std::nothrow) Polygon[cubeFaceCount];
    // On an early return the unique_ptr destroys the solid, whose destructor deletes whichever
    // arrays were made; the null ones are harmless.
    if (!solid->worldVertices || !solid->screenPoints || !solid->faces) return nullptr;
    for (int i = 0; i < cubeFaceCount; ++i) {
        Polygon& face = solid->faces[i];
        face.texture = textures[i];
        face.kind = 1;
        face.cornerCount = 4;
        // All six faces index the one array of projected corners, so a single projection updates
        // every face.
        face.vertices = solid->screenPoints;
        for (int k = 0; k < 4; ++k) face.corners[k] = cubeFaceCorners[i][k];
        face.texCoords = cubeTexCoords;
    }
    solid->vertices = cubeVertices;
    solid->position = position;
    solid->faceCount = cubeFaceCount;
    solid->vertexCount = cubeVertexCount;
    return solid.release();
}

}  // namespace graphics
