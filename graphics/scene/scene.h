// The scene: dirty-area recording and its modes.
#pragma once

#include "graphics/scene/dirty_list.h"
#include "graphics/scene/dirty_mode.h"
