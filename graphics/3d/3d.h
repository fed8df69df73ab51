// 3D: vectors, matrices, the camera, solids and the textured cube.
#pragma once

#include "graphics/3d/camera.h"
#include "graphics/3d/cube_model.h"
#include "graphics/3d/cube_node.h"
#include "graphics/3d/matrix3.h"
#include "graphics/3d/solid.h"
#include "graphics/3d/vector3.h"
