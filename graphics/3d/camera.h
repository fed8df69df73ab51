// The camera: world points into camera space and onto the canvas in Fixed.
// World coordinates are right-handed, the camera looks along its negative z
// axis, and y grows upwards in the world and downwards on the canvas.
#pragma once

#include <cstdint>

#include "graphics/3d/matrix3.h"
#include "graphics/3d/vector3.h"
#include "graphics/canvas/polygon.h"

namespace graphics {

// The owner sets the fields up to aspect and calls computeView, again whenever
// the angles, fieldOfView or aspect change.
class Camera {
public:
    Vector3 position;
    float angleX = 0;  // radians
    float angleY = 0;
    float angleZ = 0;
    float fieldOfView = 1.5708f;  // camera-space z is multiplied by fieldOfView / 1.5708
    int32_t width = 0;            // the canvas size the projection fills, pixels
    int32_t height = 0;
    float aspect = 1;  // applied to camera-space x: 0.75 on a 512 by 384 canvas
    Matrix3 view;      // world to camera

    // Recomputes view from the angles, fieldOfView and aspect.
    void computeView();
    // A world point in camera space.
    Vector3 toCamera(const Vector3& world) const;
    // The canvas position of a camera-space point in front of the camera; false
    // (and out untouched) for a point level with or behind it.
    bool project(const Vector3& p, ScreenPoint& out) const;
};

// True when the projected triangle a, b, c runs anticlockwise on the canvas,
// the winding of a face that looks at the viewer; collinear points give false.
bool facesViewer(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c);

}  // namespace graphics
