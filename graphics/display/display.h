// Display window: the window with its off-screen bitmap, and its window procedure.
#pragma once

#include "graphics/display/display_window.h"
