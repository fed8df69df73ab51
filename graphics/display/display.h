// Display window: the window with its off-screen bitmap and identity palette,
// its window procedure, the system palette, the frame clock and the pointer.
#pragma once

#include "graphics/display/display_window.h"
#include "graphics/display/frame_timer.h"
#include "graphics/display/identity_palette.h"
#include "graphics/display/mouse_pointer.h"
#include "graphics/display/system_palette.h"
