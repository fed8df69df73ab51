// Display window: the window with its off-screen bitmap, its window procedure,
// and the input state that procedure keeps.
#pragma once

#include "graphics/display/display_window.h"
#include "graphics/display/input_state.h"
