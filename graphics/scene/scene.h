// The scene: stages of depth-sorted nodes redrawn through dirty-area recording.
#pragma once

#include "graphics/scene/button_node.h"
#include "graphics/scene/dirty_list.h"
#include "graphics/scene/dirty_mode.h"
#include "graphics/scene/image_node.h"
#include "graphics/scene/node.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/stage.h"
#include "graphics/scene/window_stage.h"
