// Solid: corners into the world and onto the canvas, the rectangle they cover,
// and the faces that look towards the viewer.
#include "graphics/3d/solid.h"

#include <algorithm>

#include "graphics/3d/camera.h"
#include "graphics/3d/matrix3.h"
#include "graphics/canvas/canvas.h"

namespace graphics {

namespace {

// Takes a solid from model corners to filled faces in steps that must run in order:
// transformVertices fills worldVertices, projectVertices turns those into screenPoints, and
// screenBounds and draw read the screen points. Nothing here recomputes an earlier step, so a
// change of angle or position shows only after the first two have run again.
int16_t toInt16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

}  // namespace

Solid::~Solid() {
    delete[] worldVertices;
    delete[] screenPoints;
    delete[] faces;
}

void Solid::transformVertices() {
    const Matrix3 m = rotationMatrix(angleX, angleY, angleZ);
    for (int i = 0; i < vertexCount; ++i) worldVertices[i] = transform(vertices[i], m) + position;
}

bool Solid::projectVertices(const Camera& camera) {
    for (int i = 0; i < vertexCount; ++i) {
        if (!camera.project(camera.toCamera(worldVertices[i]), screenPoints[i])) return false;
    }
    return true;
}

Rect Solid::screenBounds() const {
    int64_t left = 0x7FFF, top = 0x7FFF, right = -0x7FFF, bottom = -0x7FFF;
    for (int i = 0; i < vertexCount; ++i) {
        // Widened to 64 bits because projected coordinates can sit at the 32-bit limits, where
        // adding 128 would overflow.
        const int64_t x = screenPoints[i].x;
        const int64_t y = screenPoints[i].y;
        left = std::min(left, x >> 8);
        top = std::min(top, y >> 8);
        // For x = 2688 (10.5 pixels) left becomes 10, while right rounds to 11 and is stored as
        // 12, one past the last pixel.
        if (((x + 128) >> 8) >= right) right = ((x + 128) >> 8) + 1;
        if (((y + 128) >> 8) >= bottom) bottom = ((y + 128) >> 8) + 1;
    }
    return Rect{toInt16(left), toInt16(top), toInt16(right), toInt16(bottom)};
}

void Solid::draw(Canvas* canvas) const {
    for (int i = 0; i < faceCount; ++i) {
        const Polygon& face = faces[i];
        // The facing test below reads three corners.
        if (face.cornerCount < 3) continue;
        const ScreenPoint* points = face.vertices;
        if (!facesViewer(points[face.corners[0]], points[face.corners[1]], points[face.corners[2]])) continue;
        if (face.kind != 0) {
            canvas->fillTexturedPolygon(face);
        } else {
            canvas->fillPolygon(face);
        }
    }
}

}  // namespace graphics
