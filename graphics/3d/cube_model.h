// The textured cube: eight corners 100 world units apart, six square faces
// that each take a texture of their own, and the solid made from them.
#pragma once

#include "graphics/3d/solid.h"
#include "graphics/3d/vector3.h"
#include "graphics/canvas/polygon.h"
#include "graphics/core/raster_info.h"

namespace graphics {

constexpr int cubeVertexCount = 8;
constexpr int cubeFaceCount = 6;

extern const Vector3 cubeVertices[cubeVertexCount];
// Each face's corners, anticlockwise seen from outside the cube.
extern const uint8_t cubeFaceCorners[cubeFaceCount][4];
// The (u, v) of the four corners of every face.
extern const TexCoord cubeTexCoords[4];

// A new cube at position with angles 0 whose face i shows textures[i] (kind 1),
// its screen points, world vertices and faces its own; null when memory runs
// out. The textures must outlive it; delete frees it.
Solid* makeCube(const RasterInfo* const textures[cubeFaceCount], const Vector3& position);

}  // namespace graphics
