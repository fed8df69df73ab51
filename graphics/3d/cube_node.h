// CubeNode: a scene node that carries a Solid through the world, moving and
// spinning it by its velocities, and shows it at the canvas position and depth
// of its centre.
#pragma once

#include <cstdint>

#include "graphics/3d/vector3.h"
#include "graphics/scene/node.h"

namespace graphics {

class Camera;
class Solid;

class CubeNode : public Node {
public:
    // solid and camera are not owned and must outlive the node; the creator
    // sets velocity and spin right after.
    CubeNode(Stage* stage, Solid* solid, const Camera* camera);

    void updateBounds() override;
    // Draws nothing while a corner is not in front of the camera.
    void draw(Canvas* canvas) override;
    // Moves and spins the solid by elapsed FrameTimer ticks, places the node and redraws it.
    void tick(int32_t elapsed) override;

    // Moves the node to the canvas position and depth of the solid's centre;
    // a centre not in front of the camera leaves the node where it is.
    void place();

    Solid* const solid;
    const Camera* const camera;
    Vector3 velocity;       // change of the solid's position per second, world units
    Vector3 spin;           // change of its three angles per second, radians
    uint8_t offScreen = 0;  // a corner is not in front of the camera
};

}  // namespace graphics
