// A rigid polyhedron in the world: a constant table of corners around its
// centre, a position, three rotation angles and convex faces that the canvas
// fills once the corners are projected.
#pragma once

#include <cstdint>

#include "graphics/3d/vector3.h"
#include "graphics/canvas/polygon.h"
#include "graphics/core/rect.h"

namespace graphics {

class Camera;
class Canvas;

class Solid {
public:
    const Vector3* vertices = nullptr;    // the model's corners relative to the centre; not owned
    Vector3* worldVertices = nullptr;     // one per vertex, after rotation and translation; owned
    ScreenPoint* screenPoints = nullptr;  // one per vertex, projected; owned
    Vector3 position;                     // the centre, world units
    float angleX = 0;                     // rotation about x, y and z, radians
    float angleY = 0;
    float angleZ = 0;
    Polygon* faces = nullptr;  // owned; every face's vertices point at screenPoints
    int16_t faceCount = 0;
    int16_t vertexCount = 0;

    Solid() = default;
    Solid(const Solid&) = delete;
    Solid& operator=(const Solid&) = delete;
    // Frees the owned arrays (each made with new[]).
    ~Solid();

    // Rotates and moves the model's corners into worldVertices by the angles and position.
    void transformVertices();
    // False as soon as one corner is not in front of the camera; the corners
    // after it keep their old screen points.
    bool projectVertices(const Camera& camera);
    // The canvas rectangle that covers every screen point and the whole fill:
    // left and top are the truncated extremes, right and bottom lie one pixel
    // beyond the rounded extremes.
    Rect screenBounds() const;
    // Fills the faces that look towards the viewer: textured unless kind is 0.
    void draw(Canvas* canvas) const;
};

}  // namespace graphics
